#pragma once

#include <UI/Animation.h>
#include <UI/AnyView.h>
#include <UI/Layout.h>

#include <Graphics/Color.h>
#include <Graphics/Gradient.h>
#include <Graphics/Path.h>

#include <functional>
#include <optional>

namespace platform::ui {

class Node;

// The animatable look of a node: frame, opacity, transform (translation, rotation, scale), corner
// radii, background and a shape's fill and stroke (colours and gradients), backdrop blur radius.
// Interpolated component by component.
struct NodeLook {
    Rect frame;
    double opacity = 1;
    double translationX = 0, translationY = 0, rotation = 0, scaleX = 1, scaleY = 1;
    gfx::RectangleCornerRadii cornerRadii;
    std::optional<gfx::Paint> background;
    std::optional<gfx::Paint> fill, stroke;  // of a shape
    double blurRadius = 0;

    static NodeLook of(const Node& node);
    void applyTo(Node& node) const;
    static NodeLook interpolate(const NodeLook& from, const NodeLook& to, double fraction);
    friend bool operator==(const NodeLook&, const NodeLook&) = default;
};

// How a view enters (insertion) or leaves (removal): each side changes the view's identity look by
// an amount from 0 (the view as laid out) to 1 (fully off). Combine with `combined`, split with
// `asymmetric` (each side keeps its own animation); `animation` makes the transition use its own
// animation instead of the transaction's.
class Transition {
public:
    using Effect = std::function<void(NodeLook& look, double amount)>;

    static Transition identity();
    static Transition opacity();
    static Transition scale(double scale = 0, Point anchor = {0.5, 0.5});
    static Transition offset(double x, double y);
    // Moves the view out by its own width or height through `edge`.
    static Transition move(Edge edge);
    // In from the leading edge, out through the trailing edge.
    static Transition slide();
    static Transition asymmetric(Transition insertion, Transition removal);

    Transition combined(const Transition& other) const;
    Transition animation(std::optional<Animation> animation) const;

    void applyInsertion(NodeLook& look, double amount) const {
        if (insertion_) insertion_(look, amount);
    }
    void applyRemoval(NodeLook& look, double amount) const {
        if (removal_) removal_(look, amount);
    }
    const std::optional<Animation>& ownInsertionAnimation() const { return insertionAnimation_; }
    const std::optional<Animation>& ownRemovalAnimation() const { return removalAnimation_; }

private:
    Transition(Effect insertion, Effect removal)
        : insertion_(std::move(insertion)), removal_(std::move(removal)) {}
    Effect insertion_, removal_;
    std::optional<Animation> insertionAnimation_, removalAnimation_;
};

// Gives the view an insertion and removal transition. A removed view stays drawn, out of layout and
// hit testing, until its removal transition has run.
Modifier transition(Transition transition);

}  // namespace platform::ui
