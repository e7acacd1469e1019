#pragma once

#include <UI/Kit/Layout/ViewLayout.h>

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform::ui {

// What a description is made relative to: another item (the same attributes), one anchor, a number
// (a size, or a distance from the same edges of the superview), a size or a point.
struct ConstraintTarget {
    std::variant<std::shared_ptr<LayoutItem>, LayoutAnchor, double, Size, Point> value;

    template <class T>
    requires std::derived_from<T, LayoutItem> ConstraintTarget(const std::shared_ptr<T>& item)
        : value(std::shared_ptr<LayoutItem>(item)) {}  // NOLINT
    template <class T>
    requires std::derived_from<T, UIView> ConstraintTarget(const std::shared_ptr<T>& view)
        : value(layoutItem(*view)) {}                                    // NOLINT
    ConstraintTarget(UIView& view) : value(layoutItem(view)) {}          // NOLINT
    ConstraintTarget(LayoutAnchor anchor) : value(std::move(anchor)) {}  // NOLINT
    ConstraintTarget(double number) : value(number) {}                   // NOLINT
    ConstraintTarget(Size size) : value(size) {}                         // NOLINT
    ConstraintTarget(Point point) : value(point) {}                      // NOLINT
};

// One line of a make/remake/update block: attributes of the item, a relation to a target, and the
// offset, insets, multiplier and priority to apply, e.g.
//   make.left().right().equalToSuperview().inset(16);
//   make.top().equalTo(anchors(title).bottom).offset(8).priority(LayoutPriority::defaultHigh);
class ConstraintDescription {
public:
    explicit ConstraintDescription(std::shared_ptr<LayoutItem> item) : item_(std::move(item)) {}

    // More attributes on the same line.
    ConstraintDescription& left() { return add(LayoutAttribute::left); }
    ConstraintDescription& right() { return add(LayoutAttribute::right); }
    ConstraintDescription& top() { return add(LayoutAttribute::top); }
    ConstraintDescription& bottom() { return add(LayoutAttribute::bottom); }
    ConstraintDescription& leading() { return add(LayoutAttribute::leading); }
    ConstraintDescription& trailing() { return add(LayoutAttribute::trailing); }
    ConstraintDescription& width() { return add(LayoutAttribute::width); }
    ConstraintDescription& height() { return add(LayoutAttribute::height); }
    ConstraintDescription& centerX() { return add(LayoutAttribute::centerX); }
    ConstraintDescription& centerY() { return add(LayoutAttribute::centerY); }
    ConstraintDescription& firstBaseline() { return add(LayoutAttribute::firstBaseline); }
    ConstraintDescription& lastBaseline() { return add(LayoutAttribute::lastBaseline); }
    ConstraintDescription& edges() { return top().left().bottom().right(); }
    ConstraintDescription& horizontalEdges() { return left().right(); }
    ConstraintDescription& verticalEdges() { return top().bottom(); }
    ConstraintDescription& directionalEdges() { return top().leading().bottom().trailing(); }
    ConstraintDescription& size() { return width().height(); }
    ConstraintDescription& center() { return centerX().centerY(); }

    ConstraintDescription& equalTo(ConstraintTarget target) {
        return relate(LayoutRelation::equal, std::move(target));
    }
    ConstraintDescription& lessThanOrEqualTo(ConstraintTarget target) {
        return relate(LayoutRelation::lessThanOrEqual, std::move(target));
    }
    ConstraintDescription& greaterThanOrEqualTo(ConstraintTarget target) {
        return relate(LayoutRelation::greaterThanOrEqual, std::move(target));
    }
    ConstraintDescription& equalToSuperview() { return equalTo(superview()); }
    ConstraintDescription& lessThanOrEqualToSuperview() { return lessThanOrEqualTo(superview()); }
    ConstraintDescription& greaterThanOrEqualToSuperview() { return greaterThanOrEqualTo(superview()); }

    // The same constant for every attribute.
    ConstraintDescription& offset(double amount);
    // Inwards from each edge: left, leading and top move by +inset, right, trailing and bottom by
    // −inset, sizes shrink by both insets of their axis.
    ConstraintDescription& inset(double amount) { return inset(EdgeInsets::all(amount)); }
    ConstraintDescription& inset(EdgeInsets insets);
    ConstraintDescription& multipliedBy(double m) {
        multiplier_ = m;
        return *this;
    }
    ConstraintDescription& dividedBy(double d) { return multipliedBy(1 / d); }
    ConstraintDescription& priority(double p) {
        priority_ = p;
        return *this;
    }
    ConstraintDescription& labeled(std::string label) {
        label_ = std::move(label);
        return *this;
    }

    // The constraints this line makes (made when first asked, and by the block's end).
    const std::vector<LayoutConstraintPtr>& constraints();
    // The first of them: the one to keep when the line has a single attribute.
    LayoutConstraintPtr constraint() { return constraints().front(); }

private:
    ConstraintDescription& add(LayoutAttribute a);
    ConstraintDescription& relate(LayoutRelation relation, ConstraintTarget target);
    std::shared_ptr<LayoutItem> superview() const;
    double constantFor(LayoutAttribute a) const;

    std::shared_ptr<LayoutItem> item_;
    std::vector<LayoutAttribute> attributes_;
    LayoutRelation relation_ = LayoutRelation::equal;
    std::optional<ConstraintTarget> target_;
    std::variant<std::monostate, double, EdgeInsets> adjustment_;
    double multiplier_ = 1;
    double priority_ = LayoutPriority::required;
    std::string label_;
    std::vector<LayoutConstraintPtr> made_;
};

// The block's argument: each attribute call starts a new line.
class ConstraintMaker {
public:
    explicit ConstraintMaker(std::shared_ptr<LayoutItem> item) : item_(std::move(item)) {}
    ConstraintMaker(const ConstraintMaker&) = delete;
    ConstraintMaker& operator=(const ConstraintMaker&) = delete;

    ConstraintDescription& left() { return line().left(); }
    ConstraintDescription& right() { return line().right(); }
    ConstraintDescription& top() { return line().top(); }
    ConstraintDescription& bottom() { return line().bottom(); }
    ConstraintDescription& leading() { return line().leading(); }
    ConstraintDescription& trailing() { return line().trailing(); }
    ConstraintDescription& width() { return line().width(); }
    ConstraintDescription& height() { return line().height(); }
    ConstraintDescription& centerX() { return line().centerX(); }
    ConstraintDescription& centerY() { return line().centerY(); }
    ConstraintDescription& firstBaseline() { return line().firstBaseline(); }
    ConstraintDescription& lastBaseline() { return line().lastBaseline(); }
    ConstraintDescription& edges() { return line().edges(); }
    ConstraintDescription& horizontalEdges() { return line().horizontalEdges(); }
    ConstraintDescription& verticalEdges() { return line().verticalEdges(); }
    ConstraintDescription& directionalEdges() { return line().directionalEdges(); }
    ConstraintDescription& size() { return line().size(); }
    ConstraintDescription& center() { return line().center(); }

    std::vector<LayoutConstraintPtr> constraints();

private:
    ConstraintDescription& line();
    std::shared_ptr<LayoutItem> item_;
    std::vector<std::unique_ptr<ConstraintDescription>> lines_;
};

using ConstraintBlock = std::function<void(ConstraintMaker&)>;

// Makes and activates the block's constraints and remembers them with the item (or view).
std::vector<LayoutConstraintPtr> makeConstraints(const std::shared_ptr<LayoutItem>& item,
                                                 const ConstraintBlock& block);
// Deactivates what the helper made for the item before, then makes anew.
std::vector<LayoutConstraintPtr> remakeConstraints(const std::shared_ptr<LayoutItem>& item,
                                                   const ConstraintBlock& block);
// Changes the constants of remembered constraints that match a new one (same attributes, relation,
// target, multiplier and priority) and makes the rest.
std::vector<LayoutConstraintPtr> updateConstraints(const std::shared_ptr<LayoutItem>& item,
                                                   const ConstraintBlock& block);
// Deactivates and forgets what the helper made for the item.
void removeConstraints(const std::shared_ptr<LayoutItem>& item);

// On a view, the helper places it by constraints alone: its autoresizing mask no longer turns into
// constraints.
inline std::vector<LayoutConstraintPtr> makeConstraints(UIView& view, const ConstraintBlock& block) {
    view.translatesAutoresizingMaskIntoConstraints = false;
    return makeConstraints(layoutItem(view), block);
}
inline std::vector<LayoutConstraintPtr> remakeConstraints(UIView& view, const ConstraintBlock& block) {
    view.translatesAutoresizingMaskIntoConstraints = false;
    return remakeConstraints(layoutItem(view), block);
}
inline std::vector<LayoutConstraintPtr> updateConstraints(UIView& view, const ConstraintBlock& block) {
    view.translatesAutoresizingMaskIntoConstraints = false;
    return updateConstraints(layoutItem(view), block);
}
inline void removeConstraints(UIView& view) {
    removeConstraints(layoutItem(view));
}

}  // namespace platform::ui
