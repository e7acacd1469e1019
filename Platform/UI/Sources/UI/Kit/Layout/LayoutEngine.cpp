#include <UI/Kit/Layout/LayoutEngine.h>

#include <UI/Kit/Layout/Solver.h>

#include <Runtime/Diagnostics.h>
#include <Runtime/Error.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

namespace platform::ui {

namespace {

using solver::Constraint;
using solver::Expression;
using solver::Relation;
using solver::Variable;

// Constraints the engine adds for an item itself; replaced whenever their inputs change.
struct Pins {
    using Key = std::array<double, 6>;
    Key key{};
    std::vector<Constraint> constraints;
};

struct ItemState {
    std::shared_ptr<LayoutItem> item;
    // The frame in the coordinates of the hierarchy's topmost item; baselines from the item's top.
    Variable minX{"minX"}, minY{"minY"}, width{"width"}, height{"height"};
    Variable firstBaseline{"firstBaseline"}, lastBaseline{"lastBaseline"};
    int references = 0;
    Pins origin, size, intrinsic, baselines;
    // Baselines are solved only for items a constraint places by them (most have none, and
    // finding a text's baselines costs a text layout).
    bool usesBaselines = false;
    // As read at the last full pass: the parent, and whether constraints place the item.
    const LayoutItem* parent = nullptr;
    bool placed = false;
    // The frame the last pass of its parent gave it.
    std::optional<Rect> applied;
};

Relation relationFor(LayoutRelation r) {
    switch (r) {
        case LayoutRelation::lessThanOrEqual:
            return Relation::lessOrEqual;
        case LayoutRelation::equal:
            return Relation::equal;
        case LayoutRelation::greaterThanOrEqual:
            return Relation::greaterOrEqual;
    }
    return Relation::equal;
}

}  // namespace

struct LayoutEngine::Impl {
    solver::Solver solver;
    std::map<const LayoutItem*, ItemState> items;
    struct Entry {
        LayoutConstraintPtr owner;
        std::optional<Constraint> installed;  // none while broken
        bool reported = false;
    };
    std::map<const LayoutConstraint*, Entry> constraints;
    // `changes` counts what the engine is told (constraints, items, inputs); `solvedAt` is its
    // value at the last full pass, which read every item's inputs.
    std::uint64_t changes = 0, retriedAt = 0, solvedAt = ~std::uint64_t(0);
    // The parents asked for a layout pass since the last change. Within such a batch the first
    // pass reads everything and solves; the others only read again the frames of the items
    // constraints do not place, which their code may move at any time. Sizes of content report
    // their changes (`invalidate`).
    std::unordered_set<const LayoutItem*> scheduled;
    bool scheduledAll = false;

    ItemState& track(const std::shared_ptr<LayoutItem>& item) {
        auto [it, inserted] = items.try_emplace(item.get());
        if (inserted) {
            it->second.item = item;
            ++changes;
            // Parents were asked for a pass before this item came: ask its own.
            if (scheduledAll) schedule(*item);
        }
        ++it->second.references;
        return it->second;
    }

    // Also the parents of items that hold their frames: constraints may come to place them.
    void schedule(LayoutItem& item) {
        if (auto parent = item.parentItem()) {
            scheduled.insert(parent.get());
            parent->setNeedsLayout();
        }
    }

    ItemState* find(const LayoutItem* item) {
        auto it = items.find(item);
        return it == items.end() ? nullptr : &it->second;
    }

    void clearPins(Pins& pins) {
        for (auto& c : pins.constraints)
            if (solver.hasConstraint(c)) solver.removeConstraint(c);
        pins.constraints.clear();
        pins.key = {};
    }

    void untrack(const LayoutItem* item) {
        auto it = items.find(item);
        if (it == items.end() || --it->second.references > 0) return;
        for (Pins* p : {&it->second.origin, &it->second.size, &it->second.intrinsic, &it->second.baselines})
            clearPins(*p);
        items.erase(it);
        ++changes;
    }

    Expression attributeExpression(ItemState& s, LayoutAttribute attribute) {
        bool rtl = s.item->isRightToLeft();
        switch (attribute) {
            case LayoutAttribute::left:
                return s.minX;
            case LayoutAttribute::right:
                return Expression(s.minX) + s.width;
            case LayoutAttribute::leading:
                return rtl ? Expression(s.minX) + s.width : Expression(s.minX);
            case LayoutAttribute::trailing:
                return rtl ? Expression(s.minX) : Expression(s.minX) + s.width;
            case LayoutAttribute::top:
                return s.minY;
            case LayoutAttribute::bottom:
                return Expression(s.minY) + s.height;
            case LayoutAttribute::width:
                return s.width;
            case LayoutAttribute::height:
                return s.height;
            case LayoutAttribute::centerX:
                return Expression(s.minX) + Expression(s.width) * 0.5;
            case LayoutAttribute::centerY:
                return Expression(s.minY) + Expression(s.height) * 0.5;
            case LayoutAttribute::firstBaseline:
                s.usesBaselines = true;
                return Expression(s.minY) + s.firstBaseline;
            case LayoutAttribute::lastBaseline:
                s.usesBaselines = true;
                return Expression(s.minY) + s.lastBaseline;
            case LayoutAttribute::notAnAttribute:
                break;
        }
        return 0.0;
    }

    Constraint solverConstraint(const LayoutConstraint& c) {
        Expression lhs = attributeExpression(items.at(c.firstItem().get()), c.firstAttribute());
        Expression rhs = c.constant();
        if (c.secondItem())
            rhs = attributeExpression(items.at(c.secondItem().get()), c.secondAttribute()) * c.multiplier() +
                  c.constant();
        return Constraint(lhs, relationFor(c.relation()), rhs, solver::strength::fromPriority(c.priority()));
    }

    static std::string describe(const LayoutConstraint& c) {
        std::string text = "attribute " + std::to_string(int(c.firstAttribute()));
        if (!c.identifier.empty()) text = "'" + c.identifier + "' (" + text + ")";
        return text;
    }

    void install(Entry& entry) {
        Constraint constraint = solverConstraint(*entry.owner);
        try {
            solver.addConstraint(constraint);
            entry.installed = constraint;
        } catch (const solver::UnsatisfiableConstraint&) {
            entry.installed.reset();
            if (std::exchange(entry.reported, true)) return;
            reportDiagnostic(DiagnosticLevel::warning,
                             "Unable to satisfy constraint " + describe(*entry.owner) +
                                 " together with the required ones; it is left out");
        }
    }

    void uninstall(Entry& entry) {
        if (entry.installed && solver.hasConstraint(*entry.installed))
            solver.removeConstraint(*entry.installed);
        entry.installed.reset();
    }

    // Replaces an item's own constraints when their inputs (the key) changed.
    template <class Build>
    void refresh(Pins& pins, const Pins::Key& key, Build build) {
        if (!pins.constraints.empty() && pins.key == key) return;
        clearPins(pins);
        pins.key = key;
        build(pins.constraints);
        for (auto it = pins.constraints.begin(); it != pins.constraints.end();) {
            try {
                solver.addConstraint(*it);
                ++it;
            } catch (const solver::UnsatisfiableConstraint&) {
                it = pins.constraints.erase(it);  // explicit required constraints win over the item's own
            }
        }
    }

    // Where the origin of `item`'s coordinate space lies in topmost coordinates: the nearest tracked
    // ancestor's variables plus the frames in between (items nobody constrains keep their frames).
    std::pair<ItemState*, Point> originOf(const std::shared_ptr<LayoutItem>& item) {
        Point offset{0, 0};
        for (auto p = item; p; p = p->parentItem()) {
            if (auto* s = find(p.get())) return {s, offset};
            if (!p->parentItem()) break;  // the topmost item is the origin of the space
            auto f = p->currentFrame();
            offset.x += f.minX();
            offset.y += f.minY();
        }
        return {nullptr, offset};
    }

    // An item that constraints have come to place since the last pass still holds the pins of the
    // frame it had: they would refuse the constraints that now place it (left out until some later
    // change, while the frame kept whatever size it had).
    void releasePlacedItem(ItemState& s) {
        if (!s.item->isPlacedByConstraints()) return;
        clearPins(s.size);
        if (s.item->parentItem()) clearPins(s.origin);
    }

    // Reads the item's inputs again and replaces the pins that changed. Without `full`, only an
    // item that constraints do not place has its frame read again.
    void refreshPins(ItemState& s, bool full) {
        auto& item = *s.item;
        if (!full && s.placed && s.parent) return;
        auto parent = item.parentItem();
        s.parent = parent.get();
        s.placed = item.isPlacedByConstraints();
        if (!s.placed || !parent) {
            Rect f = item.currentFrame();
            auto [anchor, offset] = parent ? originOf(parent) : std::pair<ItemState*, Point>{nullptr, {0, 0}};
            Point at = parent ? Point{offset.x + f.minX(), offset.y + f.minY()} : Point{0, 0};
            double anchorKey = double(reinterpret_cast<std::uintptr_t>(anchor));
            refresh(s.origin, {anchorKey, at.x, at.y}, [&, anchor = anchor](auto& out) {
                Expression x = at.x, y = at.y;
                if (anchor) x = x + anchor->minX, y = y + anchor->minY;
                out.emplace_back(s.minX, Relation::equal, x);
                out.emplace_back(s.minY, Relation::equal, y);
            });
        } else {
            clearPins(s.origin);
        }
        if (!s.placed) {
            Size size = item.currentFrame().size;
            refresh(s.size, {size.width, size.height}, [&](auto& out) {
                out.emplace_back(s.width, Relation::equal, size.width);
                out.emplace_back(s.height, Relation::equal, size.height);
            });
            clearPins(s.intrinsic);
        } else if (full) {
            clearPins(s.size);
            Size intrinsic = item.intrinsicContentSize();
            double hh = item.contentHuggingPriority(Axis::horizontal),
                   vh = item.contentHuggingPriority(Axis::vertical);
            double hc = item.contentCompressionResistancePriority(Axis::horizontal);
            double vc = item.contentCompressionResistancePriority(Axis::vertical);
            refresh(s.intrinsic, {intrinsic.width, intrinsic.height, hh, vh, hc, vc}, [&](auto& out) {
                auto add = [&](const Variable& v, double value, double hug, double resist) {
                    if (value < 0) return;
                    out.emplace_back(v, Relation::lessOrEqual, value, solver::strength::fromPriority(hug));
                    out.emplace_back(v, Relation::greaterOrEqual, value,
                                     solver::strength::fromPriority(resist));
                };
                add(s.width, intrinsic.width, hh, hc);
                add(s.height, intrinsic.height, vh, vc);
            });
        }
        if (!full || !s.usesBaselines) return;
        auto first = item.baselineOffset(true), last = item.baselineOffset(false);
        refresh(s.baselines, {first.value_or(-1), last.value_or(-1)}, [&](auto& out) {
            // Items without text have their baselines at the bottom.
            out.emplace_back(s.firstBaseline, Relation::equal,
                             first ? Expression(*first) : Expression(s.height));
            out.emplace_back(s.lastBaseline, Relation::equal,
                             last ? Expression(*last) : Expression(s.height));
        });
    }

    void dropDeadItems() {
        std::vector<LayoutConstraintPtr> dead;
        for (auto& [_, e] : constraints)
            if (!e.owner->firstItem()->isAlive() ||
                (e.owner->secondItem() && !e.owner->secondItem()->isAlive()))
                dead.push_back(e.owner);
        for (auto& c : dead) c->setActive(false);
    }

    // A full pass: every item's inputs are read again.
    void solve() {
        dropDeadItems();
        // A constraint left out comes back once what it conflicted with is gone (tried again only
        // after the constraints changed).
        if (retriedAt != changes) {
            retriedAt = changes;
            for (auto& [_, s] : items) releasePlacedItem(s);
            for (auto& [_, e] : constraints)
                if (!e.installed) install(e);
        }
        for (auto& [_, s] : items) refreshPins(s, true);
        solver.updateVariables();
        solvedAt = changes;
    }

    // The pass of `parent` within a batch after a full one: the frames of the items constraints do
    // not place are read again; an item whose placement changed makes it a full pass.
    void solveFrames() {
        for (auto& [_, s] : items) {
            if (s.item->isPlacedByConstraints() != s.placed) return solve();
            refreshPins(s, false);
        }
        solver.updateVariables();
    }

    // Items placed by constraints get a layout pass of their parents (once until the next pass).
    void setNeedsLayout() {
        ++changes;
        if (std::exchange(scheduledAll, true)) return;
        scheduled.clear();
        for (auto& [_, s] : items) schedule(*s.item);
    }

    // A pass of `parent` solves with inputs its ancestors' passes did not have (a view's safe area
    // is known only once the view is placed), so it may move or resize an ancestor that constraints
    // place: that ancestor's parent places it again.
    void placeResizedAncestors(const LayoutItem& parent) {
        auto near = [](double a, double b) { return std::abs(a - b) < 0.01; };
        std::shared_ptr<LayoutItem> held;  // keeps `item` alive while it is read
        for (const LayoutItem* item = &parent;;) {
            auto up = item->parentItem();
            if (!up) return;
            // Against the frame its parent's pass gave it, not its current one: code of the parent
            // may move it on purpose afterwards, and that asks for nothing.
            auto* s = find(item);
            if (s && s->placed && s->applied) {
                Rect solved = frameInParent(*s), was = *s->applied;
                if (!near(solved.minX(), was.minX()) || !near(solved.minY(), was.minY()) ||
                    !near(solved.width(), was.width()) || !near(solved.height(), was.height()))
                    up->setNeedsLayout();
            }
            held = std::move(up);
            item = held.get();
        }
    }

    Rect frameInParent(ItemState& s) {
        Rect r{s.minX.value(), s.minY.value(), s.width.value(), s.height.value()};
        auto parent = s.item->parentItem();
        if (!parent) return {s.item->currentFrame().origin, r.size};
        auto [anchor, offset] = originOf(parent);
        double ox = offset.x + (anchor ? anchor->minX.value() : 0);
        double oy = offset.y + (anchor ? anchor->minY.value() : 0);
        return {r.minX() - ox, r.minY() - oy, r.width(), r.height()};
    }
};

LayoutEngine& LayoutEngine::shared() {
    static LayoutEngine engine;
    return engine;
}

LayoutEngine::LayoutEngine() : impl_(std::make_unique<Impl>()) {}
LayoutEngine::~LayoutEngine() = default;

void LayoutEngine::add(LayoutConstraint& constraint) {
    ++impl_->changes;
    auto& entry = impl_->constraints[&constraint];
    entry.owner = constraint.shared_from_this();
    impl_->releasePlacedItem(impl_->track(constraint.firstItem()));
    if (constraint.secondItem()) impl_->releasePlacedItem(impl_->track(constraint.secondItem()));
    impl_->install(entry);
    impl_->setNeedsLayout();
}

void LayoutEngine::remove(LayoutConstraint& constraint) {
    auto it = impl_->constraints.find(&constraint);
    if (it == impl_->constraints.end()) return;
    ++impl_->changes;
    auto entry = std::move(it->second);
    impl_->constraints.erase(it);
    impl_->uninstall(entry);
    impl_->setNeedsLayout();
    impl_->untrack(constraint.firstItem().get());
    if (constraint.secondItem()) impl_->untrack(constraint.secondItem().get());
}

void LayoutEngine::update(LayoutConstraint& constraint) {
    auto it = impl_->constraints.find(&constraint);
    if (it == impl_->constraints.end()) return;
    ++impl_->changes;
    impl_->uninstall(it->second);
    impl_->install(it->second);
    impl_->setNeedsLayout();
}

void LayoutEngine::updateConstant(LayoutConstraint& constraint) {
    auto it = impl_->constraints.find(&constraint);
    if (it == impl_->constraints.end()) return;
    auto& entry = it->second;
    if (!entry.installed) return update(constraint);  // left out: it may fit now
    ++impl_->changes;
    try {
        // The solver's form is first − (second × multiplier + constant) relation 0.
        entry.installed = impl_->solver.changeConstant(*entry.installed, -constraint.constant());
    } catch (const solver::UnsatisfiableConstraint&) {
        // Left out as any other required constraint that conflicts (and reported).
        impl_->uninstall(entry);
        impl_->install(entry);
    }
    impl_->setNeedsLayout();
}

void LayoutEngine::invalidate() {
    ++impl_->changes;
}

void LayoutEngine::setNeedsLayout() {
    impl_->setNeedsLayout();
}

void LayoutEngine::detachSubtree(const LayoutItem& root) {
    auto inside = [&](const std::shared_ptr<LayoutItem>& item) {
        for (auto p = item; p; p = p->parentItem())
            if (p.get() == &root) return true;
        return false;
    };
    std::vector<LayoutConstraintPtr> crossing;
    for (auto& [_, e] : impl_->constraints) {
        auto& second = e.owner->secondItem();
        if (second && inside(e.owner->firstItem()) != inside(second)) crossing.push_back(e.owner);
    }
    LayoutConstraint::deactivate(crossing);
}

void LayoutEngine::solve() {
    impl_->solve();
}

void LayoutEngine::layoutItems(const LayoutItem& parent) {
    auto& impl = *impl_;
    bool scheduled = impl.scheduled.erase(&parent) > 0;
    bool current = impl.solvedAt == impl.changes;
    // A pass of a view with no items in it (a label that was resized, say) has nothing to do.
    if (current && std::none_of(impl.items.begin(), impl.items.end(),
                                [&](auto& e) { return e.second.parent == &parent; }))
        return;
    if (current && scheduled)
        impl.solveFrames();
    else
        impl.solve();
    impl.scheduledAll = false;
    std::vector<std::pair<std::shared_ptr<LayoutItem>, Rect>> placed;
    for (auto& [_, s] : impl.items)
        if (s.placed && s.parent == &parent) {
            s.applied = impl.frameInParent(s);
            placed.emplace_back(s.item, *s.applied);
        }
    // Applying frames may run code that changes constraints; collect first.
    for (auto& [item, frame] : placed) item->applyFrame(frame);
    impl.placeResizedAncestors(parent);
}

std::optional<Rect> LayoutEngine::solvedFrame(const LayoutItem& item) {
    solve();
    auto* s = impl_->find(&item);
    if (!s) return std::nullopt;
    return impl_->frameInParent(*s);
}

Size LayoutEngine::fittingSize(LayoutItem& item, Size target, double horizontalPriority,
                               double verticalPriority) {
    auto self = item.shared_from_this();
    auto& s = impl_->track(self);
    solve();
    // The item's own size is what is asked for: free it from its frame while fitting.
    impl_->clearPins(s.size);
    std::vector<Constraint> fit{Constraint(s.width, Relation::equal, target.width,
                                           solver::strength::fromPriority(horizontalPriority)),
                                Constraint(s.height, Relation::equal, target.height,
                                           solver::strength::fromPriority(verticalPriority))};
    std::vector<Constraint> added;
    for (auto& c : fit) {
        try {
            impl_->solver.addConstraint(c);
            added.push_back(c);
        } catch (const solver::UnsatisfiableConstraint&) {
            // A required target the constraints cannot meet: fit without it.
        }
    }
    impl_->solver.updateVariables();
    Size size{s.width.value(), s.height.value()};
    for (auto& c : added) impl_->solver.removeConstraint(c);
    impl_->untrack(self.get());
    if (impl_->find(self.get())) impl_->solve();  // put its frame pins back
    impl_->solver.updateVariables();
    return size;
}

std::vector<LayoutConstraintPtr> LayoutEngine::constraints(const LayoutItem& item) const {
    std::vector<LayoutConstraintPtr> out;
    for (auto& [_, e] : impl_->constraints)
        if (e.owner->firstItem().get() == &item || e.owner->secondItem().get() == &item)
            out.push_back(e.owner);
    return out;
}

std::vector<LayoutConstraintPtr> LayoutEngine::brokenConstraints() const {
    std::vector<LayoutConstraintPtr> out;
    for (auto& [_, e] : impl_->constraints)
        if (!e.installed) out.push_back(e.owner);
    return out;
}

}  // namespace platform::ui
