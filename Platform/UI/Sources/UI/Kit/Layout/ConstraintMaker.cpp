#include <UI/Kit/Layout/ConstraintMaker.h>

#include <Runtime/Error.h>

#include <algorithm>

namespace platform::ui {

namespace {

bool isDimension(LayoutAttribute a) {
    return a == LayoutAttribute::width || a == LayoutAttribute::height;
}

// A number or a size given for a position means a distance from the same edge of the superview.
bool needsSuperview(const ConstraintTarget& t, LayoutAttribute a) {
    const auto& target = t.value;
    return !isDimension(a) && (std::holds_alternative<double>(target) ||
                               std::holds_alternative<Size>(target) || std::holds_alternative<Point>(target));
}

double targetValue(const ConstraintTarget& t, LayoutAttribute a) {
    const auto& target = t.value;
    if (auto* d = std::get_if<double>(&target)) return *d;
    if (auto* s = std::get_if<Size>(&target)) return a == LayoutAttribute::height ? s->height : s->width;
    if (auto* p = std::get_if<Point>(&target)) {
        bool vertical = a == LayoutAttribute::top || a == LayoutAttribute::bottom ||
                        a == LayoutAttribute::centerY || a == LayoutAttribute::firstBaseline ||
                        a == LayoutAttribute::lastBaseline;
        return vertical ? p->y : p->x;
    }
    return 0;
}

bool sameShape(const LayoutConstraint& a, const LayoutConstraint& b) {
    return a.firstItem() == b.firstItem() && a.firstAttribute() == b.firstAttribute() &&
           a.relation() == b.relation() && a.secondItem() == b.secondItem() &&
           a.secondAttribute() == b.secondAttribute() && a.multiplier() == b.multiplier() &&
           a.priority() == b.priority();
}

}  // namespace

ConstraintDescription& ConstraintDescription::add(LayoutAttribute a) {
    if (std::find(attributes_.begin(), attributes_.end(), a) == attributes_.end()) attributes_.push_back(a);
    return *this;
}

ConstraintDescription& ConstraintDescription::relate(LayoutRelation relation, ConstraintTarget target) {
    relation_ = relation;
    target_ = std::move(target);
    return *this;
}

std::shared_ptr<LayoutItem> ConstraintDescription::superview() const {
    auto parent = item_->parentItem();
    if (!parent) throw platform::Error("A constraint to the superview needs the view to be in one");
    return parent;
}

ConstraintDescription& ConstraintDescription::offset(double amount) {
    adjustment_ = amount;
    return *this;
}

ConstraintDescription& ConstraintDescription::inset(EdgeInsets insets) {
    adjustment_ = insets;
    return *this;
}

double ConstraintDescription::constantFor(LayoutAttribute a) const {
    if (auto* amount = std::get_if<double>(&adjustment_)) return *amount;
    auto* insets = std::get_if<EdgeInsets>(&adjustment_);
    if (!insets) return 0;
    switch (a) {
        case LayoutAttribute::left:
        case LayoutAttribute::leading:
            return insets->leading;
        case LayoutAttribute::right:
        case LayoutAttribute::trailing:
            return -insets->trailing;
        case LayoutAttribute::top:
        case LayoutAttribute::firstBaseline:
            return insets->top;
        case LayoutAttribute::bottom:
        case LayoutAttribute::lastBaseline:
            return -insets->bottom;
        case LayoutAttribute::width:
            return -insets->horizontal();
        case LayoutAttribute::height:
            return -insets->vertical();
        case LayoutAttribute::centerX:
            return (insets->leading - insets->trailing) / 2;
        case LayoutAttribute::centerY:
            return (insets->top - insets->bottom) / 2;
        case LayoutAttribute::notAnAttribute:
            break;
    }
    return 0;
}

const std::vector<LayoutConstraintPtr>& ConstraintDescription::constraints() {
    if (!made_.empty()) return made_;
    if (!target_)
        throw platform::Error("A constraint line needs equalTo, lessThanOrEqualTo or greaterThanOrEqualTo");
    if (attributes_.empty()) throw platform::Error("A constraint line needs an attribute");
    for (auto a : attributes_) {
        std::shared_ptr<LayoutItem> second;
        LayoutAttribute secondAttribute = a;
        double constant = constantFor(a);
        if (auto* item = std::get_if<std::shared_ptr<LayoutItem>>(&target_->value)) {
            second = *item;
        } else if (auto* anchor = std::get_if<LayoutAnchor>(&target_->value)) {
            second = anchor->item;
            secondAttribute = anchor->attribute;
        } else if (needsSuperview(*target_, a)) {
            second = superview();
            constant += targetValue(*target_, a);
        } else {
            constant += targetValue(*target_, a);
        }
        auto c = LayoutConstraint::make(item_, a, relation_, second, secondAttribute,
                                        second ? multiplier_ : 1, constant);
        c->setPriority(priority_);
        c->identifier = label_;
        made_.push_back(std::move(c));
    }
    return made_;
}

ConstraintDescription& ConstraintMaker::line() {
    lines_.push_back(std::make_unique<ConstraintDescription>(item_));
    return *lines_.back();
}

std::vector<LayoutConstraintPtr> ConstraintMaker::constraints() {
    std::vector<LayoutConstraintPtr> out;
    for (auto& l : lines_) {
        const auto& made = l->constraints();
        out.insert(out.end(), made.begin(), made.end());
    }
    return out;
}

namespace {

std::vector<LayoutConstraintPtr> run(const std::shared_ptr<LayoutItem>& item, const ConstraintBlock& block) {
    ConstraintMaker maker(item);
    block(maker);
    return maker.constraints();
}

}  // namespace

std::vector<LayoutConstraintPtr> makeConstraints(const std::shared_ptr<LayoutItem>& item,
                                                 const ConstraintBlock& block) {
    auto made = run(item, block);
    LayoutConstraint::activate(made);
    item->madeConstraints.insert(item->madeConstraints.end(), made.begin(), made.end());
    return made;
}

std::vector<LayoutConstraintPtr> remakeConstraints(const std::shared_ptr<LayoutItem>& item,
                                                   const ConstraintBlock& block) {
    removeConstraints(item);
    return makeConstraints(item, block);
}

std::vector<LayoutConstraintPtr> updateConstraints(const std::shared_ptr<LayoutItem>& item,
                                                   const ConstraintBlock& block) {
    auto made = run(item, block);
    std::vector<LayoutConstraintPtr> result;
    for (auto& c : made) {
        auto& kept = item->madeConstraints;
        auto match = std::find_if(kept.begin(), kept.end(), [&](const auto& k) { return sameShape(*k, *c); });
        if (match != kept.end()) {
            (*match)->setConstant(c->constant());
            result.push_back(*match);
        } else {
            c->setActive(true);
            kept.push_back(c);
            result.push_back(c);
        }
    }
    return result;
}

void removeConstraints(const std::shared_ptr<LayoutItem>& item) {
    auto made = std::move(item->madeConstraints);
    item->madeConstraints.clear();
    LayoutConstraint::deactivate(made);
}

}  // namespace platform::ui
