#pragma once

#include <UI/GestureDispatcher.h>
#include <UI/Kit/UIView.h>
#include <UI/ViewHost.h>

namespace platform::ui {

// Shows a declarative view inside the object layer: a host of its own lays the view out in this
// view's bounds (and safe area) and draws into its layer; touches on drawn parts go to the
// declarative gestures, touches elsewhere pass through. sizeThatFits asks the declarative layout.
class UIHostingView : public UIView {
public:
    explicit UIHostingView(AnyView root, gfx::Rect frame = {});
    ~UIHostingView() override;

    void setRootView(AnyView root);
    ViewHost& host() const { return *host_; }

    gfx::Size sizeThatFits(gfx::Size size) const override;
    gfx::Size intrinsicContentSize() const override;
    void layoutSubviews() override;
    void safeAreaInsetsDidChange() override { setNeedsLayout(); }
    bool pointInside(gfx::Point p, const UIEvent* event) const override;
    void touchesBegan(const TouchSet& touches, const UIEvent& event) override;
    void touchesMoved(const TouchSet& touches, const UIEvent& event) override;
    void touchesEnded(const TouchSet& touches, const UIEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const UIEvent& event) override;

private:
    void forward(const TouchSet& touches, PointerEvent::Kind kind);
    std::unique_ptr<Window> surface_;
    std::unique_ptr<ViewHost> host_;
    std::unique_ptr<GestureDispatcher> gestures_;
    gfx::Size measured_;  // the natural size after the last update
};

class UIViewController;

// What the object layer shows inside a declarative view: a window of its own (so touches reach its
// views and gesture recognizers) drawn by the declarative node, and the view or controller in it.
class RepresentedObjectLayer : public Primitive {
public:
    using Fit = std::function<std::optional<Size>(ProposedSize, UIView&)>;

    Size sizeThatFits(ProposedSize proposal, Element& element) const override;
    bool makesNode() const override { return true; }
    void configureNode(Node& node, Element& element) const override;
    void mounted(Element& element) const override;
    void updated(Element& element, const Primitive& previous) const override;
    void unmounted(Element& element) const override;

    // The view made for an element of this kind (a controller's view for a controller).
    static std::shared_ptr<UIView> view(Element& element);

protected:
    explicit RepresentedObjectLayer(Fit fit) : fit_(std::move(fit)) {}
    struct Content;
    static Content* contentOf(Element& element);
    virtual void make(Content& content) const = 0;
    virtual void update(Content& content) const = 0;
    virtual void dismantle(Content& content) const = 0;

private:
    Fit fit_;
};

// Puts an object-layer view (Object = UIView) or view controller (UIViewController) inside a
// declarative view: `make` builds it once per identity, `update` runs on every update of the
// declarative view, `dismantle` when it goes. The view is laid out in the frame the declarative
// layout gives it; `fit` may answer size proposals (otherwise the view's intrinsic size where it has
// one, the proposal elsewhere). Touches on it go to its views and their recognizers; a declarative
// gesture around it that wins (a scroll) cancels them. A controller appears when mounted and
// disappears when unmounted.
template <class Object>
class Representable final : public RepresentedObjectLayer {
public:
    using Make = std::function<std::shared_ptr<Object>()>;
    using Update = std::function<void(Object&)>;

    explicit Representable(Make make, Update update = {}, Fit fit = {}, Update dismantle = {})
        : RepresentedObjectLayer(std::move(fit)),
          make_(std::move(make)),
          update_(std::move(update)),
          dismantle_(std::move(dismantle)) {}

    // The view or controller made for an element of this kind.
    static std::shared_ptr<Object> object(Element& element);

private:
    void make(Content& content) const override;
    void update(Content& content) const override;
    void dismantle(Content& content) const override;
    Make make_;
    Update update_;
    Update dismantle_;
};

extern template class Representable<UIView>;
extern template class Representable<UIViewController>;
using ViewRepresentable = Representable<UIView>;
using ViewControllerRepresentable = Representable<UIViewController>;

}  // namespace platform::ui
