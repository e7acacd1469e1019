#pragma once

#include <UI/Kit/Layout/LayoutItem.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

enum class LayoutRelation { lessThanOrEqual, equal, greaterThanOrEqual };

class LayoutConstraint;
using LayoutConstraintPtr = std::shared_ptr<LayoutConstraint>;

// One edge, centre, size or baseline of an item, from which constraints are made:
// `anchor(a).top.constraint(LayoutRelation::equal, anchor(b).bottom, 8)`.
struct LayoutAnchor {
    std::shared_ptr<LayoutItem> item;
    LayoutAttribute attribute = LayoutAttribute::notAnAttribute;

    bool isDimension() const {
        return attribute == LayoutAttribute::width || attribute == LayoutAttribute::height;
    }

    LayoutConstraintPtr constraint(LayoutRelation relation, const LayoutAnchor& other, double constant = 0,
                                   double multiplier = 1) const;
    LayoutConstraintPtr equalTo(const LayoutAnchor& other, double constant = 0) const;
    LayoutConstraintPtr greaterThanOrEqualTo(const LayoutAnchor& other, double constant = 0) const;
    LayoutConstraintPtr lessThanOrEqualTo(const LayoutAnchor& other, double constant = 0) const;
    // Dimensions only: a fixed size, or a multiple of another dimension.
    LayoutConstraintPtr equalToConstant(double constant) const;
    LayoutConstraintPtr greaterThanOrEqualToConstant(double constant) const;
    LayoutConstraintPtr lessThanOrEqualToConstant(double constant) const;
    LayoutConstraintPtr equalTo(const LayoutAnchor& other, double multiplier, double constant) const;
};

// The anchors of an item.
struct LayoutAnchors {
    LayoutAnchor leading, trailing, left, right, top, bottom, width, height, centerX, centerY, firstBaseline,
        lastBaseline;
};
LayoutAnchors anchors(const std::shared_ptr<LayoutItem>& item);

// first.attribute  relation  second.attribute × multiplier + constant, at a priority. The constant
// and (while inactive, or between non-required values) the priority may change at any time.
class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
public:
    LayoutConstraint(std::shared_ptr<LayoutItem> firstItem, LayoutAttribute firstAttribute,
                     LayoutRelation relation, std::shared_ptr<LayoutItem> secondItem,
                     LayoutAttribute secondAttribute, double multiplier, double constant);
    // Throws platform::Error for a pair the layout cannot mean (a size tied to a position, a position
    // to nothing, a missing first item).
    static LayoutConstraintPtr make(std::shared_ptr<LayoutItem> firstItem, LayoutAttribute firstAttribute,
                                    LayoutRelation relation, std::shared_ptr<LayoutItem> secondItem,
                                    LayoutAttribute secondAttribute, double multiplier = 1,
                                    double constant = 0);
    ~LayoutConstraint();

    const std::shared_ptr<LayoutItem>& firstItem() const { return firstItem_; }
    LayoutAttribute firstAttribute() const { return firstAttribute_; }
    LayoutRelation relation() const { return relation_; }
    const std::shared_ptr<LayoutItem>& secondItem() const { return secondItem_; }
    LayoutAttribute secondAttribute() const { return secondAttribute_; }
    double multiplier() const { return multiplier_; }

    double constant() const { return constant_; }
    void setConstant(double constant);
    double priority() const { return priority_; }
    // Throws platform::Error when an active constraint would switch between required and optional.
    void setPriority(double priority);

    bool isActive() const { return active_; }
    void setActive(bool active);
    static void activate(const std::vector<LayoutConstraintPtr>& constraints);
    static void deactivate(const std::vector<LayoutConstraintPtr>& constraints);

    std::string identifier;

private:
    std::shared_ptr<LayoutItem> firstItem_;
    LayoutAttribute firstAttribute_;
    LayoutRelation relation_;
    std::shared_ptr<LayoutItem> secondItem_;
    LayoutAttribute secondAttribute_;
    double multiplier_;
    double constant_;
    double priority_ = LayoutPriority::required;
    bool active_ = false;
};

using NSLayoutConstraint = LayoutConstraint;

}  // namespace platform::ui
