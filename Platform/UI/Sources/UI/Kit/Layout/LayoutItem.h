#pragma once

#include <UI/Layout.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

// Layout priorities: 1000 is required; lower ones may be broken, the lowest first.
namespace LayoutPriority {
inline constexpr double required = 1000;
inline constexpr double defaultHigh = 750;
inline constexpr double dragThatCanResizeScene = 510;
inline constexpr double defaultLow = 250;
inline constexpr double fittingSizeLevel = 50;
}  // namespace LayoutPriority

// "No intrinsic size along this axis."
inline constexpr double kNoIntrinsicMetric = -1;

enum class LayoutAttribute {
    left,
    right,
    top,
    bottom,
    leading,
    trailing,
    width,
    height,
    centerX,
    centerY,
    firstBaseline,
    lastBaseline,
    notAnAttribute
};

class LayoutConstraint;

// Something constraints can place: a view or a layout guide. Positions are solved in the coordinate
// space of the topmost item of the hierarchy; the item converts to and from its parent's.
class LayoutItem : public std::enable_shared_from_this<LayoutItem> {
public:
    virtual ~LayoutItem() = default;

    // The item this one is placed in (a view's superview, a guide's owning view); null at the top.
    virtual std::shared_ptr<LayoutItem> parentItem() const = 0;
    // The frame in the parent, as it stands.
    virtual Rect currentFrame() const = 0;
    // Whether constraints place it; otherwise its current frame is held as it is.
    virtual bool isPlacedByConstraints() const = 0;
    // A solved frame, in the parent.
    virtual void applyFrame(const Rect& frame) = 0;
    // False once the thing it stands for is gone; its constraints are then dropped.
    virtual bool isAlive() const { return true; }

    // Intrinsic size (kNoIntrinsicMetric where there is none) and how strongly it is kept.
    virtual Size intrinsicContentSize() const { return {kNoIntrinsicMetric, kNoIntrinsicMetric}; }
    virtual double contentHuggingPriority(Axis) const { return LayoutPriority::defaultLow; }
    virtual double contentCompressionResistancePriority(Axis) const { return LayoutPriority::defaultHigh; }
    // Distance of the first / last text baseline from the top; none for items without text.
    virtual std::optional<double> baselineOffset(bool first) const {
        (void)first;
        return std::nullopt;
    }
    // Leading is on the right in a right-to-left layout.
    virtual bool isRightToLeft() const { return false; }
    // Asks for a layout pass of the items placed in this one (constraints about them changed).
    virtual void setNeedsLayout() {}

    // What the constraint helper made for this item (makeConstraints and its siblings).
    std::vector<std::shared_ptr<LayoutConstraint>> madeConstraints;
};

// A rectangle of a view that constraints can use without a view: the safe area, the keyboard, or
// one the owner places with constraints of its own.
class LayoutGuide : public LayoutItem {
public:
    // A guide placed by constraints.
    LayoutGuide() = default;
    // A guide the system places: `frame` computes it in the owner's coordinates.
    explicit LayoutGuide(std::function<Rect()> frame) : frameProvider_(std::move(frame)) {}

    // The owner is set when the guide is added to a view.
    void setOwner(std::weak_ptr<LayoutItem> owner) { owner_ = std::move(owner); }
    std::shared_ptr<LayoutItem> owningItem() const { return owner_.lock(); }
    Rect layoutFrame() const { return frameProvider_ ? frameProvider_() : frame_; }
    std::string identifier;

    std::shared_ptr<LayoutItem> parentItem() const override { return owner_.lock(); }
    Rect currentFrame() const override { return layoutFrame(); }
    bool isPlacedByConstraints() const override { return !frameProvider_; }
    void applyFrame(const Rect& frame) override { frame_ = frame; }
    bool isAlive() const override { return !owner_.expired(); }
    void setNeedsLayout() override {
        if (auto owner = owner_.lock()) owner->setNeedsLayout();
    }

private:
    std::function<Rect()> frameProvider_;
    std::weak_ptr<LayoutItem> owner_;
    Rect frame_;
};

// The names screens use.
using UILayoutGuide = LayoutGuide;

}  // namespace platform::ui
