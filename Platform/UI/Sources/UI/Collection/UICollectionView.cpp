#include <UI/Collection/UICollectionView.h>

#include <UI/DisplayLink.h>
#include <UI/Transaction.h>

#include <Runtime/Clock.h>
#include <Runtime/Error.h>
#include <Runtime/RunLoop.h>

#include <algorithm>
#include <set>

namespace platform::ui {

namespace {

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

LayoutAttributesPtr interpolate(const UICollectionViewLayoutAttributes& from,
                                const UICollectionViewLayoutAttributes& to, double t) {
    auto out = to.copy();
    out->frame = {lerp(from.frame.minX(), to.frame.minX(), t), lerp(from.frame.minY(), to.frame.minY(), t),
                  lerp(from.frame.width(), to.frame.width(), t),
                  lerp(from.frame.height(), to.frame.height(), t)};
    out->alpha = lerp(from.alpha, to.alpha, t);
    const double* a = &from.transform3D.m11;
    const double* b = &to.transform3D.m11;
    double* m = &out->transform3D.m11;
    for (int i = 0; i < 16; ++i) m[i] = lerp(a[i], b[i], t);
    out->isHidden = from.isHidden && to.isHidden;
    return out;
}

std::string poolKey(const std::string& kind, const std::string& reuseIdentifier) {
    return kind + '\n' + reuseIdentifier;
}

}  // namespace

// The changes collected inside performBatchUpdates.
struct UICollectionView::PendingUpdates {
    CollectionUpdates updates;
    std::vector<std::function<void(bool)>> completions;
};

// Elements on their way from their initial to their final attributes during a batch update.
struct UICollectionView::ElementAnimation {
    struct Element {
        std::shared_ptr<UICollectionReusableView> view;
        LayoutAttributesPtr from, to;
        bool disappearing = false;
        std::string kind;  // of a disappearing element, for its end-of-display call
        IndexPath path;    // its place before the update
    };
    Animation animation = Animation::linear(0);
    double start = 0;
    std::vector<Element> elements;
    std::set<const UICollectionReusableView*> moving;
    std::vector<std::function<void(bool)>> completions;
    std::unique_ptr<DisplayLink> link;
};

UICollectionView::UICollectionView(gfx::Rect frame, std::shared_ptr<UICollectionViewLayout> layout)
    : UIScrollView(frame), layout_(std::move(layout)) {
    if (!layout_) throw Error("A collection view needs a layout.");
    layout_->collectionView_ = this;
    lastBounds_ = bounds();
}

UICollectionView::~UICollectionView() {
    if (layout_ && layout_->collectionView_ == this) layout_->collectionView_ = nullptr;
}

void UICollectionView::setCollectionViewLayout(std::shared_ptr<UICollectionViewLayout> layout) {
    if (!layout) throw Error("A collection view needs a layout.");
    finishAnimation(false);
    if (layout_->collectionView_ == this) layout_->collectionView_ = nullptr;
    layout_ = std::move(layout);
    layout_->collectionView_ = this;
    layout_->needsPrepare_ = true;
    setNeedsLayout();
}

UICollectionViewDataSource* UICollectionView::lockDataSource() const {
    return dataSource_.lock().get();
}

void UICollectionView::setDataSource(std::weak_ptr<UICollectionViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    reloadData();
}

void UICollectionView::setDelegate(std::weak_ptr<UICollectionViewDelegate> delegate) {
    UIScrollView::setDelegate(delegate);
    delegate_ = std::move(delegate);
}

// MARK: Registration and reuse

void UICollectionView::registerCell(const std::string& reuseIdentifier, CellFactory factory) {
    cellFactories_[reuseIdentifier] = std::move(factory);
}

void UICollectionView::registerSupplementaryView(const std::string& kind, const std::string& reuseIdentifier,
                                                 ReusableViewFactory factory) {
    supplementaryFactories_[{kind, reuseIdentifier}] = std::move(factory);
}

std::shared_ptr<UICollectionViewCell> UICollectionView::dequeueReusableCell(
    const std::string& reuseIdentifier, IndexPath indexPath) {
    if (reconfiguring_ && reconfiguring_->first == indexPath &&
        reconfiguring_->second->reuseIdentifier() == reuseIdentifier)
        return reconfiguring_->second;
    auto& pool = reusePool_[poolKey(kElementKindCell, reuseIdentifier)];
    if (!pool.empty()) {
        auto cell = std::static_pointer_cast<UICollectionViewCell>(std::move(pool.back()));
        pool.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto factory = cellFactories_.find(reuseIdentifier);
    if (factory == cellFactories_.end())
        throw Error("Could not dequeue a cell with identifier \"" + reuseIdentifier +
                    "\": register a cell for the identifier first.");
    auto cell = factory->second();
    cell->reuseIdentifier_ = reuseIdentifier;
    return cell;
}

std::shared_ptr<UICollectionReusableView> UICollectionView::dequeueReusableSupplementaryView(
    const std::string& kind, const std::string& reuseIdentifier, IndexPath) {
    auto& pool = reusePool_[poolKey(kind, reuseIdentifier)];
    if (!pool.empty()) {
        auto view = std::move(pool.back());
        pool.pop_back();
        view->prepareForReuse();
        return view;
    }
    auto factory = supplementaryFactories_.find({kind, reuseIdentifier});
    if (factory == supplementaryFactories_.end())
        throw Error("Could not dequeue a view of kind \"" + kind + "\" with identifier \"" + reuseIdentifier +
                    "\": register a view for the kind and identifier first.");
    auto view = factory->second();
    view->reuseIdentifier_ = reuseIdentifier;
    return view;
}

void UICollectionView::enqueueForReuse(std::shared_ptr<UICollectionReusableView> view) {
    view->removeFromSuperview();
    const bool isCell = dynamic_cast<UICollectionViewCell*>(view.get()) != nullptr;
    std::string kind = kElementKindCell;
    if (!isCell) {
        for (const auto& [key, factory] : supplementaryFactories_)
            if (key.second == view->reuseIdentifier()) kind = key.first;
    }
    reusePool_[poolKey(kind, view->reuseIdentifier())].push_back(std::move(view));
}

// MARK: Counts and layout

int UICollectionView::numberOfSections() const {
    if (!countsLoaded_) const_cast<UICollectionView*>(this)->reloadCounts();
    return static_cast<int>(counts_.size());
}

int UICollectionView::numberOfItems(int section) const {
    if (!countsLoaded_) const_cast<UICollectionView*>(this)->reloadCounts();
    if (section < 0 || section >= static_cast<int>(counts_.size())) return 0;
    return counts_[static_cast<std::size_t>(section)];
}

void UICollectionView::reloadCounts() {
    counts_.clear();
    countsLoaded_ = true;
    auto* source = lockDataSource();
    if (!source) return;
    const int sections = std::max(0, source->numberOfSections(*this));
    counts_.reserve(static_cast<std::size_t>(sections));
    for (int s = 0; s < sections; ++s) counts_.push_back(std::max(0, source->numberOfItems(*this, s)));
}

void UICollectionView::reloadData() {
    finishAnimation(false);
    for (auto& [path, shown] : std::exchange(cells_, {})) endDisplaying(kElementKindCell, path, shown);
    for (auto& [key, shown] : std::exchange(supplementary_, {})) endDisplaying(key.first, key.second, shown);
    selected_.clear();
    highlighted_.reset();
    countsLoaded_ = false;
    UICollectionViewLayoutInvalidationContext context;
    context.invalidateEverything = true;
    layout_->invalidateLayout(context);
    setNeedsLayout();
}

void UICollectionView::prepareLayoutIfNeeded() {
    if (!countsLoaded_) reloadCounts();
    if (!layout_->needsPrepare_) return;
    layout_->needsPrepare_ = false;
    layout_->prepare();
    layout_->invalidation_ = {};
}

void UICollectionView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    layoutCollection();
}

void UICollectionView::layoutCollection() {
    // A new size or offset: the layout decides whether it is still good (it sees the old bounds in
    // lastBounds_, the new ones in its argument).
    const gfx::Rect now = bounds();
    syncGeometry();
    if (now != lastBounds_ && layout_->shouldInvalidateLayoutForBoundsChange(now))
        layout_->invalidateLayout(layout_->invalidationContextForBoundsChange(now));
    lastBounds_ = now;
    prepareLayoutIfNeeded();
    updateContentSize();
    updateVisibleElements();
}

void UICollectionView::updateContentSize() {
    core().contentSize = layout_->collectionViewContentSize();
}

void UICollectionView::contentOffsetDidChange() {
    if (batch_ || applying_) return;  // laid out when the batch is applied
    layoutCollection();
}

gfx::Point UICollectionView::proposedTargetContentOffset(gfx::Point target, gfx::Point velocity) {
    return layout_->targetContentOffset(target, velocity);
}

void UICollectionView::updateVisibleElements() {
    auto* source = lockDataSource();
    std::map<IndexPath, LayoutAttributesPtr> cells;
    std::map<SupplementaryKey, LayoutAttributesPtr> supplementary;
    for (auto& a : layout_->layoutAttributesForElements(bounds())) {
        if (a->category == UICollectionElementCategory::cell)
            cells[a->indexPath] = a;
        else if (a->category == UICollectionElementCategory::supplementaryView)
            supplementary[{a->elementKind, a->indexPath}] = a;
    }
    auto isMoving = [&](const Shown& s) { return animation_ && animation_->moving.contains(s.view.get()); };

    for (auto it = cells_.begin(); it != cells_.end();) {
        if (!cells.contains(it->first) && !isMoving(it->second)) {
            auto shown = std::move(it->second);
            auto path = it->first;
            it = cells_.erase(it);
            endDisplaying(kElementKindCell, path, shown);
        } else {
            ++it;
        }
    }
    for (auto it = supplementary_.begin(); it != supplementary_.end();) {
        if (!supplementary.contains(it->first) && !isMoving(it->second)) {
            auto shown = std::move(it->second);
            auto key = it->first;
            it = supplementary_.erase(it);
            endDisplaying(key.first, key.second, shown);
        } else {
            ++it;
        }
    }
    if (!source) return;
    for (auto& [path, attributes] : cells) {
        auto shown = cells_.find(path);
        if (shown == cells_.end())
            showElement(attributes);
        else if (!isMoving(shown->second)) {
            shown->second.attributes = attributes;
            shown->second.view->apply(*attributes);
        }
    }
    for (auto& [key, attributes] : supplementary) {
        auto shown = supplementary_.find(key);
        if (shown == supplementary_.end())
            showElement(attributes);
        else if (!isMoving(shown->second)) {
            shown->second.attributes = attributes;
            shown->second.view->apply(*attributes);
        }
    }
}

void UICollectionView::showElement(const LayoutAttributesPtr& attributes) {
    auto* source = lockDataSource();
    if (!source) return;
    const IndexPath path = attributes->indexPath;
    if (attributes->category == UICollectionElementCategory::cell) {
        auto cell = source->cellForItem(*this, path);
        if (!cell)
            throw Error("The data source returned no cell for item " + std::to_string(path.item) +
                        " of section " + std::to_string(path.section) + ".");
        UIView::performWithoutAnimation([&] { cell->apply(*attributes); });
        cell->setSelected(std::find(selected_.begin(), selected_.end(), path) != selected_.end());
        addSubview(cell);
        cells_[path] = {cell, attributes};
        if (auto* d = delegate()) d->willDisplayCell(*this, *cell, path);
    } else {
        auto view = source->viewForSupplementaryElement(*this, attributes->elementKind, path);
        if (!view) return;
        UIView::performWithoutAnimation([&] { view->apply(*attributes); });
        addSubview(view);
        supplementary_[{attributes->elementKind, path}] = {view, attributes};
        if (auto* d = delegate())
            d->willDisplaySupplementaryView(*this, *view, attributes->elementKind, path);
    }
}

void UICollectionView::endDisplaying(const std::string& kind, IndexPath path, const Shown& shown) {
    enqueueForReuse(shown.view);
    auto* d = delegate();
    if (!d) return;
    if (auto* cell = dynamic_cast<UICollectionViewCell*>(shown.view.get()))
        d->didEndDisplayingCell(*this, *cell, path);
    else
        d->didEndDisplayingSupplementaryView(*this, *shown.view, kind, path);
}

// MARK: Batch updates

void UICollectionView::performBatchUpdates(const std::function<void()>& updates,
                                           std::function<void(bool)> completion) {
    if (batch_) {  // nested: one batch
        if (updates) updates();
        if (completion) batch_->completions.push_back(std::move(completion));
        return;
    }
    if (!countsLoaded_) reloadCounts();
    layoutCollection();
    interruptAnimation();
    batch_ = std::make_unique<PendingUpdates>();
    if (completion) batch_->completions.push_back(std::move(completion));
    try {
        if (updates) updates();
    } catch (...) {
        batch_.reset();
        landInterrupted();
        throw;
    }
    PendingUpdates pending = std::move(*batch_);
    batch_.reset();
    applyPending(std::move(pending), updateAnimation.has_value());
}

void UICollectionView::applyUpdates(const CollectionUpdates& updates, bool animated,
                                    std::function<void(bool)> completion) {
    if (!countsLoaded_) reloadCounts();
    layoutCollection();
    interruptAnimation();
    PendingUpdates pending;
    pending.updates = updates;
    if (completion) pending.completions.push_back(std::move(completion));
    applyPending(std::move(pending), animated);
}

void UICollectionView::record(const std::function<void(CollectionUpdates&)>& change) {
    if (batch_)
        change(batch_->updates);
    else
        performBatchUpdates([&] { change(batch_->updates); });
}

void UICollectionView::insertItems(const std::vector<IndexPath>& paths) {
    record([&](CollectionUpdates& u) {
        u.insertedItems.insert(u.insertedItems.end(), paths.begin(), paths.end());
    });
}
void UICollectionView::deleteItems(const std::vector<IndexPath>& paths) {
    record([&](CollectionUpdates& u) {
        u.deletedItems.insert(u.deletedItems.end(), paths.begin(), paths.end());
    });
}
void UICollectionView::reloadItems(const std::vector<IndexPath>& paths) {
    record([&](CollectionUpdates& u) {
        u.reloadedItems.insert(u.reloadedItems.end(), paths.begin(), paths.end());
    });
}
void UICollectionView::moveItem(IndexPath from, IndexPath to) {
    record([&](CollectionUpdates& u) { u.movedItems.push_back({from, to}); });
}
void UICollectionView::insertSections(const std::vector<int>& sections) {
    record([&](CollectionUpdates& u) {
        u.insertedSections.insert(u.insertedSections.end(), sections.begin(), sections.end());
    });
}
void UICollectionView::deleteSections(const std::vector<int>& sections) {
    record([&](CollectionUpdates& u) {
        u.deletedSections.insert(u.deletedSections.end(), sections.begin(), sections.end());
    });
}
void UICollectionView::reloadSections(const std::vector<int>& sections) {
    record([&](CollectionUpdates& u) {
        u.reloadedSections.insert(u.reloadedSections.end(), sections.begin(), sections.end());
    });
}
void UICollectionView::moveSection(int from, int to) {
    record([&](CollectionUpdates& u) { u.movedSections.push_back({from, to}); });
}

void UICollectionView::applyPending(PendingUpdates pending, bool animated) {
    const std::vector<int> countsBefore = counts_;
    reloadCounts();
    auto map = std::make_shared<CollectionUpdateMap>();
    try {
        *map = CollectionUpdateMap(countsBefore, counts_, pending.updates);
    } catch (...) {
        counts_ = countsBefore;
        landInterrupted();
        throw;
    }
    auto* source = lockDataSource();
    // Elements of an interrupted update go on from where they are drawn; its leaving ones leave
    // with this update.
    const auto interrupted = std::move(interrupted_);
    std::map<const UICollectionReusableView*, LayoutAttributesPtr> drawn;
    std::vector<ElementAnimation::Element> elements;
    if (interrupted) {
        for (auto& e : interrupted->elements) {
            if (e.disappearing)
                elements.push_back(std::move(e));
            else
                drawn[e.view.get()] = e.from;
        }
    }
    auto startOf = [&](const Shown& shown) {
        auto it = drawn.find(shown.view.get());
        return it != drawn.end() ? it->second : shown.attributes;
    };

    // The layout learns what was shown, prepares for the new data, then hears of the changes.
    UICollectionViewLayout::UpdateRecord record;
    for (const auto& [path, shown] : cells_) record.cellsBefore[path] = shown.attributes->copy();
    for (const auto& [key, shown] : supplementary_)
        record.supplementaryBefore[key.first][key.second] = shown.attributes->copy();
    record.newPathOf = [map](IndexPath p) { return map->itemAfter(p); };
    record.sectionAfter = [map](int s) { return map->sectionAfter(s); };
    layout_->update_ = std::move(record);
    UICollectionViewLayoutInvalidationContext context;
    context.invalidateDataSourceCounts = true;
    layout_->invalidateLayout(context);
    prepareLayoutIfNeeded();
    layout_->prepareForCollectionViewUpdates(map->updateItems());

    applying_ = true;
    core().contentSize = layout_->collectionViewContentSize();
    const gfx::Point offset = layout_->targetContentOffset(contentOffset());
    if (offset != contentOffset()) core().setContentOffset(offset);
    applying_ = false;
    lastBounds_ = bounds();

    std::map<IndexPath, LayoutAttributesPtr> newCells;
    std::map<SupplementaryKey, LayoutAttributesPtr> newSupplementary;
    for (auto& a : layout_->layoutAttributesForElements(bounds())) {
        if (a->category == UICollectionElementCategory::cell)
            newCells[a->indexPath] = a;
        else if (a->category == UICollectionElementCategory::supplementaryView)
            newSupplementary[{a->elementKind, a->indexPath}] = a;
    }

    // Cells: those shown before and after move; the others leave or arrive.
    std::map<IndexPath, Shown> carried;
    for (auto& [path, shown] : std::exchange(cells_, {})) {
        const auto now = map->itemAfter(path);
        if (now && newCells.contains(*now)) {
            carried[*now] = std::move(shown);
            continue;
        }
        auto end = layout_->finalLayoutAttributesForDisappearingItem(path);
        if (!end) {
            auto moved = now ? layout_->layoutAttributesForItem(*now) : nullptr;
            end = moved ? moved->copy() : shown.attributes->copy();
            if (!moved) end->alpha = 0;
        }
        elements.push_back({shown.view, startOf(shown), end, true, kElementKindCell, path});
    }
    // Supplementary views stay with their section.
    std::map<SupplementaryKey, Shown> carriedSupplementary;
    for (auto& [key, shown] : std::exchange(supplementary_, {})) {
        const auto section = map->sectionAfter(key.second.section);
        const SupplementaryKey now{key.first, {section.value_or(-1), key.second.item}};
        if (section && newSupplementary.contains(now)) {
            carriedSupplementary[now] = std::move(shown);
            continue;
        }
        auto end = layout_->finalLayoutAttributesForDisappearingSupplementaryElement(key.first, key.second);
        if (!end) {
            end = shown.attributes->copy();
            end->alpha = 0;
        }
        elements.push_back({shown.view, startOf(shown), end, true, key.first, key.second});
    }

    selected_ = [&] {
        std::vector<IndexPath> kept;
        for (auto p : selected_)
            if (auto now = map->itemAfter(p)) kept.push_back(*now);
        std::sort(kept.begin(), kept.end());
        return kept;
    }();
    if (highlighted_) highlighted_ = map->itemAfter(*highlighted_);

    std::vector<std::pair<IndexPath, std::shared_ptr<UICollectionViewCell>>> arrivedCells;
    for (auto& [path, attributes] : newCells) {
        if (auto c = carried.find(path); c != carried.end()) {
            elements.push_back({c->second.view, startOf(c->second), attributes, false, {}, path});
            cells_[path] = {c->second.view, attributes};
            continue;
        }
        if (!source) continue;
        auto cell = source->cellForItem(*this, path);
        if (!cell)
            throw Error("The data source returned no cell for item " + std::to_string(path.item) +
                        " of section " + std::to_string(path.section) + ".");
        cell->setSelected(std::binary_search(selected_.begin(), selected_.end(), path));
        auto start = layout_->initialLayoutAttributesForAppearingItem(path);
        elements.push_back({cell, start ? start : attributes, attributes, false, {}, path});
        cells_[path] = {cell, attributes};
        addSubview(cell);
        arrivedCells.push_back({path, cell});
    }
    for (auto& [key, attributes] : newSupplementary) {
        if (auto c = carriedSupplementary.find(key); c != carriedSupplementary.end()) {
            elements.push_back({c->second.view, startOf(c->second), attributes, false, {}, key.second});
            supplementary_[key] = {c->second.view, attributes};
            continue;
        }
        if (!source) continue;
        auto view = source->viewForSupplementaryElement(*this, key.first, key.second);
        if (!view) continue;
        auto start = layout_->initialLayoutAttributesForAppearingSupplementaryElement(key.first, key.second);
        elements.push_back({view, start ? start : attributes, attributes, false, {}, key.second});
        supplementary_[key] = {view, attributes};
        addSubview(view);
        if (auto* d = delegate()) d->willDisplaySupplementaryView(*this, *view, key.first, key.second);
    }
    layout_->finalizeCollectionViewUpdates();
    layout_->update_.reset();
    if (auto* d = delegate())
        for (auto& [path, cell] : arrivedCells) d->willDisplayCell(*this, *cell, path);

    auto run = std::make_unique<ElementAnimation>();
    // Inside a view animation block the update takes the block's duration; a transaction's animation
    // or one that turns animations off wins over the view's own.
    const auto& transaction = Transaction::current();
    if (transaction.disablesAnimations || !UIView::areAnimationsEnabled()) animated = false;
    if (transaction.animation)
        run->animation = *transaction.animation;
    else if (UIView::inheritedAnimationDuration() > 0)
        run->animation = Animation::easeInOut(UIView::inheritedAnimationDuration());
    else
        run->animation = updateAnimation.value_or(Animation::linear(0));
    run->elements = std::move(elements);
    run->completions = std::move(pending.completions);
    UIView::performWithoutAnimation([&] {
        for (auto& e : run->elements) {
            e.view->apply(*e.from);
            if (!e.disappearing) run->moving.insert(e.view.get());
        }
    });
    animation_ = std::move(run);
    if (!animated || animation_->animation.duration() <= 0) {
        finishAnimation(true);
        return;
    }
    animation_->start = Clock::shared()->uptime();
    animation_->link = std::make_unique<DisplayLink>([this](DisplayLink&) { tick(); });
}

void UICollectionView::tick() {
    if (!animation_) return;
    const double elapsed = Clock::shared()->uptime() - animation_->start;
    if (animation_->animation.isComplete(elapsed)) {
        finishAnimation(true);
        return;
    }
    const double t = animation_->animation.value(elapsed);
    UIView::performWithoutAnimation([&] {
        for (auto& e : animation_->elements) e.view->apply(*interpolate(*e.from, *e.to, t));
    });
}

void UICollectionView::stopLink(ElementAnimation& run) {
    if (!run.link) return;
    // This may run inside the link's own frame: it goes once that has returned.
    run.link->invalidate();
    RunLoop::main()->post([link = std::shared_ptr<DisplayLink>(std::move(run.link))] {});
}

void UICollectionView::land(ElementAnimation& run) {
    UIView::performWithoutAnimation([&] {
        for (auto& e : run.elements) {
            if (e.disappearing)
                endDisplaying(e.kind, e.path, {e.view, e.to});
            else
                e.view->apply(*e.to);
        }
    });
}

void UICollectionView::interruptAnimation() {
    if (!animation_) return;
    auto run = std::move(animation_);
    const double t = run->animation.value(Clock::shared()->uptime() - run->start);
    for (auto& e : run->elements) e.from = interpolate(*e.from, *e.to, t);
    stopLink(*run);
    landInterrupted();  // an older one still waiting lands
    interrupted_ = std::move(run);
    for (auto& completion : std::exchange(interrupted_->completions, {}))
        if (completion) completion(false);
}

void UICollectionView::landInterrupted() {
    if (auto run = std::move(interrupted_)) land(*run);
}

void UICollectionView::finishAnimation(bool finished) {
    if (!animation_) return;
    auto run = std::move(animation_);
    stopLink(*run);
    land(*run);
    updateVisibleElements();
    for (auto& completion : run->completions)
        if (completion) completion(finished);
}

void UICollectionView::reconfigureItems(const std::vector<IndexPath>& paths) {
    auto* source = lockDataSource();
    if (!source) return;
    for (auto path : paths) {
        auto it = cells_.find(path);
        if (it == cells_.end()) continue;
        auto existing = std::static_pointer_cast<UICollectionViewCell>(it->second.view);
        reconfiguring_ = {path, existing};
        std::shared_ptr<UICollectionViewCell> cell;
        try {
            cell = source->cellForItem(*this, path);
        } catch (...) {
            reconfiguring_.reset();
            throw;
        }
        reconfiguring_.reset();
        if (!cell || cell == existing) continue;
        // The item now wants another kind of cell: it replaces the old one in place.
        cell->apply(*it->second.attributes);
        cell->setSelected(existing->isSelected());
        addSubview(cell);
        Shown old = std::exchange(it->second, Shown{cell, it->second.attributes});
        endDisplaying(kElementKindCell, path, old);
        if (auto* d = delegate()) d->willDisplayCell(*this, *cell, path);
    }
}

// MARK: What is shown

std::vector<std::shared_ptr<UICollectionViewCell>> UICollectionView::visibleCells() const {
    std::vector<std::shared_ptr<UICollectionViewCell>> out;
    for (const auto& [path, shown] : cells_)
        out.push_back(std::static_pointer_cast<UICollectionViewCell>(shown.view));
    return out;
}

std::vector<IndexPath> UICollectionView::indexPathsForVisibleItems() const {
    std::vector<IndexPath> out;
    for (const auto& [path, shown] : cells_) out.push_back(path);
    return out;
}

std::shared_ptr<UICollectionViewCell> UICollectionView::cellForItem(IndexPath p) const {
    auto it = cells_.find(p);
    return it == cells_.end() ? nullptr : std::static_pointer_cast<UICollectionViewCell>(it->second.view);
}

std::optional<IndexPath> UICollectionView::indexPath(const UICollectionViewCell& cell) const {
    for (const auto& [path, shown] : cells_)
        if (shown.view.get() == &cell) return path;
    return std::nullopt;
}

std::optional<IndexPath> UICollectionView::indexPathForItem(gfx::Point p) const {
    const_cast<UICollectionView*>(this)->prepareLayoutIfNeeded();
    std::optional<IndexPath> hit;
    int z = 0;
    for (auto& a : layout_->layoutAttributesForElements({p.x - 0.5, p.y - 0.5, 1, 1}))
        if (a->category == UICollectionElementCategory::cell && !a->isHidden && a->frame.contains(p) &&
            (!hit || a->zIndex >= z)) {
            hit = a->indexPath;
            z = a->zIndex;
        }
    return hit;
}

std::shared_ptr<UICollectionReusableView> UICollectionView::supplementaryView(const std::string& kind,
                                                                              IndexPath p) const {
    auto it = supplementary_.find({kind, p});
    return it == supplementary_.end() ? nullptr : it->second.view;
}

LayoutAttributesPtr UICollectionView::layoutAttributesForItem(IndexPath p) const {
    const_cast<UICollectionView*>(this)->prepareLayoutIfNeeded();
    return layout_->layoutAttributesForItem(p);
}

LayoutAttributesPtr UICollectionView::layoutAttributesForSupplementaryElement(const std::string& kind,
                                                                              IndexPath p) const {
    const_cast<UICollectionView*>(this)->prepareLayoutIfNeeded();
    return layout_->layoutAttributesForSupplementaryView(kind, p);
}

// MARK: Scrolling

void UICollectionView::scrollToItem(IndexPath p, ScrollPosition position, bool animated) {
    layoutCollection();
    if (p.section < 0 || p.section >= numberOfSections() || p.item < 0 || p.item >= numberOfItems(p.section))
        throw Error("Attempt to scroll to an invalid index path: item " + std::to_string(p.item) +
                    " of section " + std::to_string(p.section) + ".");
    auto a = layout_->layoutAttributesForItem(p);
    if (!a) return;
    const gfx::Rect f = a->frame;
    const gfx::EdgeInsets in = adjustedContentInset();
    const gfx::Size size = bounds().size;
    gfx::Point target = contentOffset();
    const double visibleTop = target.y + in.top, visibleBottom = target.y + size.height - in.bottom;
    const double visibleLeft = target.x + in.leading, visibleRight = target.x + size.width - in.trailing;
    switch (position) {
        case ScrollPosition::top:
            target.y = f.minY() - in.top;
            break;
        case ScrollPosition::centeredVertically:
            target.y = f.midY() - in.top - (size.height - in.vertical()) / 2;
            break;
        case ScrollPosition::bottom:
            target.y = f.maxY() - size.height + in.bottom;
            break;
        case ScrollPosition::left:
            target.x = f.minX() - in.leading;
            break;
        case ScrollPosition::centeredHorizontally:
            target.x = f.midX() - in.leading - (size.width - in.horizontal()) / 2;
            break;
        case ScrollPosition::right:
            target.x = f.maxX() - size.width + in.trailing;
            break;
        case ScrollPosition::none:
            // The least motion that brings the item into view.
            if (f.minY() < visibleTop)
                target.y = f.minY() - in.top;
            else if (f.maxY() > visibleBottom)
                target.y = f.maxY() - size.height + in.bottom;
            if (f.minX() < visibleLeft)
                target.x = f.minX() - in.leading;
            else if (f.maxX() > visibleRight)
                target.x = f.maxX() - size.width + in.trailing;
            break;
    }
    const gfx::Point lo = core().minimumContentOffset(), hi = core().maximumContentOffset();
    target = {std::clamp(target.x, lo.x, std::max(lo.x, hi.x)),
              std::clamp(target.y, lo.y, std::max(lo.y, hi.y))};
    if (target != contentOffset()) setContentOffset(target, animated);
}

// MARK: Selection and highlighting

std::vector<IndexPath> UICollectionView::indexPathsForSelectedItems() const {
    return selected_;
}

void UICollectionView::selectItem(std::optional<IndexPath> p, bool animated, ScrollPosition position) {
    if (!p) {
        for (auto s : std::exchange(selected_, {}))
            if (auto cell = cellForItem(s)) cell->setSelected(false);
        return;
    }
    if (!allowsSelection) return;
    if (!allowsMultipleSelection)
        for (auto s : std::exchange(selected_, {}))
            if (s != *p)
                if (auto cell = cellForItem(s)) cell->setSelected(false);
    auto at = std::lower_bound(selected_.begin(), selected_.end(), *p);
    if (at == selected_.end() || *at != *p) selected_.insert(at, *p);
    if (auto cell = cellForItem(*p)) cell->setSelected(true);
    if (position != ScrollPosition::none) scrollToItem(*p, position, animated);
}

void UICollectionView::deselectItem(IndexPath p, bool) {
    auto at = std::lower_bound(selected_.begin(), selected_.end(), p);
    if (at == selected_.end() || *at != p) return;
    selected_.erase(at);
    if (auto cell = cellForItem(p)) cell->setSelected(false);
}

std::optional<IndexPath> UICollectionView::itemAt(gfx::Point p) const {
    std::optional<IndexPath> hit;
    int z = 0;
    for (const auto& [path, shown] : cells_)
        if (!shown.attributes->isHidden && shown.attributes->frame.contains(p) &&
            (!hit || shown.attributes->zIndex >= z)) {
            hit = path;
            z = shown.attributes->zIndex;
        }
    return hit;
}

void UICollectionView::highlight(gfx::Point point) {
    unhighlight();
    auto p = itemAt(point);
    if (!p || !allowsSelection) return;
    auto* d = delegate();
    if (d && !d->shouldHighlightItem(*this, *p)) return;
    highlighted_ = p;
    if (auto cell = cellForItem(*p)) cell->setHighlighted(true);
    if (d) d->didHighlightItem(*this, *p);
}

void UICollectionView::unhighlight() {
    if (!highlighted_) return;
    auto p = *std::exchange(highlighted_, std::nullopt);
    if (auto cell = cellForItem(p)) cell->setHighlighted(false);
    if (auto* d = delegate()) d->didUnhighlightItem(*this, p);
}

void UICollectionView::select(gfx::Point point) {
    if (!highlighted_) return;
    const IndexPath p = *highlighted_;
    unhighlight();
    if (itemAt(point) != p) return;
    auto* d = delegate();
    const bool isSelected = std::binary_search(selected_.begin(), selected_.end(), p);
    if (isSelected) {
        if (!allowsMultipleSelection) return;
        if (d && !d->shouldDeselectItem(*this, p)) return;
        deselectItem(p, true);
        if (d) d->didDeselectItem(*this, p);
        return;
    }
    if (d && !d->shouldSelectItem(*this, p)) return;
    std::vector<IndexPath> dropped;
    if (!allowsMultipleSelection) dropped = selected_;
    selectItem(p, true);
    if (d) {
        for (auto s : dropped) d->didDeselectItem(*this, s);
        d->didSelectItem(*this, p);
    }
}

void UICollectionView::touchesBegan(const TouchSet& touches, const UIEvent& event) {
    UIScrollView::touchesBegan(touches, event);
    if (!touches.empty()) highlight(touches.front()->location(this));
}

void UICollectionView::touchesEnded(const TouchSet& touches, const UIEvent& event) {
    UIScrollView::touchesEnded(touches, event);
    if (!touches.empty()) select(touches.front()->location(this));
}

void UICollectionView::touchesCancelled(const TouchSet& touches, const UIEvent& event) {
    UIScrollView::touchesCancelled(touches, event);
    unhighlight();
}

}  // namespace platform::ui
