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
};

// Puts an object-layer view inside a declarative view: `make` builds it once per identity,
// `update` runs on every update of the declarative view, `dismantle` when it goes. It is laid out
// in the frame the declarative layout gives it; `fit` may answer size proposals (otherwise the
// view's intrinsic size where it has one, the proposal elsewhere).
class ViewRepresentable final : public Primitive {
public:
  using Make = std::function<std::shared_ptr<UIView>()>;
  using Update = std::function<void(UIView&)>;
  using Fit = std::function<std::optional<Size>(ProposedSize, UIView&)>;

  explicit ViewRepresentable(Make make, Update update = {}, Fit fit = {}, Update dismantle = {})
      : make_(std::move(make)), update_(std::move(update)), fit_(std::move(fit)), dismantle_(std::move(dismantle)) {}

  Size sizeThatFits(ProposedSize proposal, Element& element) const override;
  bool makesNode() const override { return true; }
  void configureNode(Node& node, Element& element) const override;
  void mounted(Element& element) const override;
  void updated(Element& element, const Primitive& previous) const override;
  void unmounted(Element& element) const override;

  // The view made for an element of this kind.
  static std::shared_ptr<UIView> view(Element& element);

private:
  Make make_;
  Update update_;
  Fit fit_;
  Update dismantle_;
};

}  // namespace platform::ui
