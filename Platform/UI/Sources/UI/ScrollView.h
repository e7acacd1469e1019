#pragma once

#include <UI/Primitive.h>
#include <UI/ScrollCore.h>

#include <functional>
#include <memory>
#include <optional>

namespace platform::ui {

// The axes a scroll view moves along.
enum class ScrollAxes : std::uint8_t { horizontal = 1, vertical = 2, both = 3 };
inline bool contains(ScrollAxes set, Axis axis) {
    return (std::uint8_t(set) & (axis == Axis::horizontal ? 1u : 2u)) != 0;
}

// A scrollable viewport over its content, on the shared scroll core: the content is offered
// unlimited length along the scrolling axes, starts at the top-leading corner (centred across a
// single axis when narrower), is dragged, flicked (it decelerates and bounces back from its ends),
// scrolled with the wheel and clipped to the viewport. Insets follow the safe area the viewport
// reaches into and the keyboard covering it. Lazy stacks inside build only what meets the viewport.
class ScrollView final : public Primitive {
public:
    explicit ScrollView(AnyView content) : ScrollView(ScrollAxes::vertical, std::move(content)) {}
    ScrollView(ScrollAxes axes, AnyView content, bool showsIndicators = true)
        : axes_(axes), showsIndicators_(showsIndicators), content_(std::move(content)) {}

    void children(std::vector<AnyView>& out) const override { out.push_back(content_); }
    Size sizeThatFits(ProposedSize proposal, Element& element) const override;
    void place(const Rect& frame, ProposedSize proposal, Element& element) const override;
    bool makesNode() const override { return true; }
    void configureNode(Node& node, Element& element) const override;
    void mounted(Element& element) const override;
    void unmounted(Element& element) const override;

    ScrollAxes axes() const { return axes_; }

    // The scroll core of a mounted scroll view's element; null for any other element.
    static ScrollCore* core(Element& element);
    // The window frame at which `id` sits (or, for a lazy row not built yet, is estimated to sit) in the
    // content of the scroll view at `element`.
    static std::optional<Rect> frameOf(Element& element, const ViewId& id);
    // Scrolls so that `id` is in view: with an anchor, that unit point of it goes to the same unit point
    // of the visible area; without, by the least movement. Animated under the current transaction's
    // animation. False when the id is not in this scroll view.
    static bool scrollTo(Element& element, const ViewId& id, std::optional<Point> anchor);
    // Scrolls, animated and by the least movement, so that `windowFrame` (of something in the content)
    // is in the visible area: a focused text input above the keyboard.
    static void reveal(Element& element, const Rect& windowFrame);

private:
    ProposedSize contentProposal(ProposedSize proposal) const;
    ScrollAxes axes_;
    bool showsIndicators_;
    AnyView content_;
};

// Scrolls the scroll views below a ScrollViewReader.
class ScrollViewProxy {
public:
    explicit ScrollViewProxy(std::weak_ptr<Element> reader) : reader_(std::move(reader)) {}
    // Scrolls the first scroll view below the reader that holds `id` so that it shows (see
    // ScrollView::scrollTo); inside withAnimation the move animates with that animation.
    void scrollTo(const ViewId& id, std::optional<Point> anchor = std::nullopt) const;

private:
    std::weak_ptr<Element> reader_;
};

// Builds its content with a proxy that scrolls the scroll views inside it to a view's id.
class ScrollViewReader final : public Primitive {
public:
    explicit ScrollViewReader(std::function<AnyView(ScrollViewProxy)> content)
        : content_(std::move(content)) {}
    bool buildsChildrenInLayout() const override { return true; }
    void mounted(Element& element) const override;
    void updated(Element& element, const Primitive& previous) const override;

private:
    std::function<AnyView(ScrollViewProxy)> content_;
};

// Calls `customize` with the scroll core of the scroll view this modifier is applied to (the view
// itself or the first scroll view found down its single-child chain) after every update that reaches
// it: a controller may become its delegate or switch scrolling off. Nothing is called when there is none.
Modifier introspectScrollView(std::function<void(ScrollCore&)> customize);

}  // namespace platform::ui
