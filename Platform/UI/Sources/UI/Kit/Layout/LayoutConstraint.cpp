#include <UI/Kit/Layout/LayoutConstraint.h>

#include <UI/Kit/Layout/LayoutEngine.h>

#include <Runtime/Error.h>

namespace platform::ui {

namespace {

enum class AttributeKind { horizontal, vertical, dimension, none };

AttributeKind kindOf(LayoutAttribute a) {
    switch (a) {
        case LayoutAttribute::left:
        case LayoutAttribute::right:
        case LayoutAttribute::leading:
        case LayoutAttribute::trailing:
        case LayoutAttribute::centerX:
            return AttributeKind::horizontal;
        case LayoutAttribute::top:
        case LayoutAttribute::bottom:
        case LayoutAttribute::centerY:
        case LayoutAttribute::firstBaseline:
        case LayoutAttribute::lastBaseline:
            return AttributeKind::vertical;
        case LayoutAttribute::width:
        case LayoutAttribute::height:
            return AttributeKind::dimension;
        case LayoutAttribute::notAnAttribute:
            break;
    }
    return AttributeKind::none;
}

}  // namespace

LayoutConstraint::LayoutConstraint(std::shared_ptr<LayoutItem> firstItem, LayoutAttribute firstAttribute,
                                   LayoutRelation relation, std::shared_ptr<LayoutItem> secondItem,
                                   LayoutAttribute secondAttribute, double multiplier, double constant)
    : firstItem_(std::move(firstItem)),
      firstAttribute_(firstAttribute),
      relation_(relation),
      secondItem_(std::move(secondItem)),
      secondAttribute_(secondItem_ ? secondAttribute : LayoutAttribute::notAnAttribute),
      multiplier_(multiplier),
      constant_(constant) {}

LayoutConstraintPtr LayoutConstraint::make(std::shared_ptr<LayoutItem> firstItem,
                                           LayoutAttribute firstAttribute, LayoutRelation relation,
                                           std::shared_ptr<LayoutItem> secondItem,
                                           LayoutAttribute secondAttribute, double multiplier,
                                           double constant) {
    auto first = kindOf(firstAttribute);
    if (!firstItem || first == AttributeKind::none)
        throw platform::Error("A constraint needs a first item and attribute");
    if (secondItem) {
        auto second = kindOf(secondAttribute);
        bool positions = first != AttributeKind::dimension || second != AttributeKind::dimension;
        if (second == AttributeKind::none || (positions && first != second))
            throw platform::Error(
                "A constraint cannot relate a size to a position or a horizontal to a vertical position");
    } else if (first != AttributeKind::dimension) {
        throw platform::Error("A position can only be constrained to another item's position");
    }
    return std::make_shared<LayoutConstraint>(std::move(firstItem), firstAttribute, relation,
                                              std::move(secondItem), secondAttribute, multiplier, constant);
}

LayoutConstraint::~LayoutConstraint() = default;

void LayoutConstraint::setConstant(double constant) {
    if (constant_ == constant) return;
    constant_ = constant;
    if (active_) LayoutEngine::shared().updateConstant(*this);
}

void LayoutConstraint::setPriority(double priority) {
    priority = std::clamp(priority, 1.0, LayoutPriority::required);
    if (priority_ == priority) return;
    if (active_ && (priority == LayoutPriority::required) != (priority_ == LayoutPriority::required))
        throw platform::Error("An active constraint cannot change between required and optional");
    priority_ = priority;
    if (active_) LayoutEngine::shared().update(*this);
}

void LayoutConstraint::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    if (active)
        LayoutEngine::shared().add(*this);
    else
        LayoutEngine::shared().remove(*this);
}

void LayoutConstraint::activate(const std::vector<LayoutConstraintPtr>& constraints) {
    for (const auto& c : constraints) c->setActive(true);
}

void LayoutConstraint::deactivate(const std::vector<LayoutConstraintPtr>& constraints) {
    for (const auto& c : constraints) c->setActive(false);
}

LayoutConstraintPtr LayoutAnchor::constraint(LayoutRelation relation, const LayoutAnchor& other,
                                             double constant, double multiplier) const {
    return LayoutConstraint::make(item, attribute, relation, other.item, other.attribute, multiplier,
                                  constant);
}

LayoutConstraintPtr LayoutAnchor::equalTo(const LayoutAnchor& other, double constant) const {
    return constraint(LayoutRelation::equal, other, constant);
}
LayoutConstraintPtr LayoutAnchor::greaterThanOrEqualTo(const LayoutAnchor& other, double constant) const {
    return constraint(LayoutRelation::greaterThanOrEqual, other, constant);
}
LayoutConstraintPtr LayoutAnchor::lessThanOrEqualTo(const LayoutAnchor& other, double constant) const {
    return constraint(LayoutRelation::lessThanOrEqual, other, constant);
}
LayoutConstraintPtr LayoutAnchor::equalToConstant(double constant) const {
    return LayoutConstraint::make(item, attribute, LayoutRelation::equal, nullptr,
                                  LayoutAttribute::notAnAttribute, 1, constant);
}
LayoutConstraintPtr LayoutAnchor::greaterThanOrEqualToConstant(double constant) const {
    return LayoutConstraint::make(item, attribute, LayoutRelation::greaterThanOrEqual, nullptr,
                                  LayoutAttribute::notAnAttribute, 1, constant);
}
LayoutConstraintPtr LayoutAnchor::lessThanOrEqualToConstant(double constant) const {
    return LayoutConstraint::make(item, attribute, LayoutRelation::lessThanOrEqual, nullptr,
                                  LayoutAttribute::notAnAttribute, 1, constant);
}
LayoutConstraintPtr LayoutAnchor::equalTo(const LayoutAnchor& other, double multiplier,
                                          double constant) const {
    return constraint(LayoutRelation::equal, other, constant, multiplier);
}

LayoutAnchors anchors(const std::shared_ptr<LayoutItem>& item) {
    using A = LayoutAttribute;
    return {{item, A::leading}, {item, A::trailing}, {item, A::left},          {item, A::right},
            {item, A::top},     {item, A::bottom},   {item, A::width},         {item, A::height},
            {item, A::centerX}, {item, A::centerY},  {item, A::firstBaseline}, {item, A::lastBaseline}};
}

}  // namespace platform::ui
