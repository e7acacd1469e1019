#include <UI/Collection/CollectionView.h>

#include <UI/DisplayLink.h>
#include <UI/Transaction.h>

#include <Runtime/Clock.h>
#include <Runtime/Error.h>
#include <Runtime/RunLoop.h>

#include <algorithm>
#include <set>

namespace platform::ui {

namespace {

double lerp(double a, double b, double t) { return a + (b - a) * t; }

LayoutAttributesPtr interpolate(const CollectionViewLayoutAttributes& from, const CollectionViewLayoutAttributes& to, double t) {
  auto out = to.copy();
  out->frame = {lerp(from.frame.minX(), to.frame.minX(), t), lerp(from.frame.minY(), to.frame.minY(), t),
                lerp(from.frame.width(), to.frame.width(), t), lerp(from.frame.height(), to.frame.height(), t)};
  out->alpha = lerp(from.alpha, to.alpha, t);
  const auto& a = from.transform;
  const auto& b = to.transform;
  out->transform = {lerp(a.a, b.a, t), lerp(a.b, b.b, t), lerp(a.c, b.c, t), lerp(a.d, b.d, t), lerp(a.tx, b.tx, t), lerp(a.ty, b.ty, t)};
  out->isHidden = from.isHidden && to.isHidden;
  return out;
}

std::string poolKey(const std::string& kind, const std::string& reuseIdentifier) { return kind + '\n' + reuseIdentifier; }

}  // namespace

// Forwards the scroll core's events to the collection view's delegate, and lets the layout choose
// where a fling comes to rest first.
class CollectionView::ScrollRelay : public ScrollDelegate {
public:
  explicit ScrollRelay(CollectionView& view) : view_(view) {}
  void didScroll(ScrollCore& s) override { if (auto* d = view_.delegate()) d->didScroll(s); }
  void willBeginDragging(ScrollCore& s) override {
    view_.touchCancel();
    if (auto* d = view_.delegate()) d->willBeginDragging(s);
  }
  void willEndDragging(ScrollCore& s, gfx::Point velocity, gfx::Point& target) override {
    target = view_.layout_->targetContentOffset(target, velocity);
    if (auto* d = view_.delegate()) d->willEndDragging(s, velocity, target);
  }
  void didEndDragging(ScrollCore& s, bool decelerate) override { if (auto* d = view_.delegate()) d->didEndDragging(s, decelerate); }
  void didEndDecelerating(ScrollCore& s) override { if (auto* d = view_.delegate()) d->didEndDecelerating(s); }
  void didEndScrollingAnimation(ScrollCore& s) override { if (auto* d = view_.delegate()) d->didEndScrollingAnimation(s); }
  bool shouldScrollToTop(ScrollCore& s) override { auto* d = view_.delegate(); return !d || d->shouldScrollToTop(s); }
  void didScrollToTop(ScrollCore& s) override { if (auto* d = view_.delegate()) d->didScrollToTop(s); }

private:
  CollectionView& view_;
};

// The changes collected inside performBatchUpdates.
struct CollectionView::PendingUpdates {
  CollectionUpdates updates;
  std::vector<std::function<void(bool)>> completions;
};

// Elements on their way from their initial to their final attributes during a batch update.
struct CollectionView::ElementAnimation {
  struct Element {
    std::shared_ptr<CollectionReusableView> view;
    LayoutAttributesPtr from, to;
    bool disappearing = false;
    std::string kind;  // of a disappearing element, for its end-of-display call
    IndexPath path;    // its place before the update
  };
  Animation animation = Animation::linear(0);
  double start = 0;
  std::vector<Element> elements;
  std::set<const CollectionReusableView*> moving;
  std::vector<std::function<void(bool)>> completions;
  std::unique_ptr<DisplayLink> link;
};

CollectionView::CollectionView(gfx::Rect frame, std::shared_ptr<CollectionViewLayout> layout)
    : node_(Node::make()), contentNode_(Node::make()), layout_(std::move(layout)), scrollRelay_(std::make_unique<ScrollRelay>(*this)) {
  if (!layout_) throw Error("A collection view needs a layout.");
  node_->clipsToBounds = true;
  node_->addChild(contentNode_);
  node_->frame = frame;
  scroll_.boundsSize = frame.size;
  scroll_.delegate = scrollRelay_.get();
  scroll_.onChange = [this] { boundsDidChange(bounds()); };
  layout_->collectionView_ = this;
  lastBounds_ = bounds();
}

CollectionView::~CollectionView() {
  if (layout_ && layout_->collectionView_ == this) layout_->collectionView_ = nullptr;
}

void CollectionView::setFrame(gfx::Rect frame) {
  // The layout is asked while the view still has its old bounds.
  const gfx::Rect newBounds{scroll_.contentOffset(), frame.size};
  if (newBounds != bounds() && layout_->shouldInvalidateLayoutForBoundsChange(newBounds))
    layout_->invalidateLayout(layout_->invalidationContextForBoundsChange(newBounds));
  node_->frame = frame;
  scroll_.boundsSize = frame.size;
  boundsDidChange(bounds());
}

gfx::Rect CollectionView::bounds() const {
  return {scroll_.contentOffset(), scroll_.boundsSize};
}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout) {
  if (!layout) throw Error("A collection view needs a layout.");
  finishAnimation(false);
  if (layout_->collectionView_ == this) layout_->collectionView_ = nullptr;
  layout_ = std::move(layout);
  layout_->collectionView_ = this;
  layout_->needsPrepare_ = true;
  setNeedsLayoutForCollection();
}

CollectionViewDataSource* CollectionView::lockDataSource() const { return dataSource_.lock().get(); }

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
  reloadData();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) { delegate_ = std::move(delegate); }

// MARK: Registration and reuse

void CollectionView::registerCell(const std::string& reuseIdentifier, CellFactory factory) {
  cellFactories_[reuseIdentifier] = std::move(factory);
}

void CollectionView::registerSupplementaryView(const std::string& kind, const std::string& reuseIdentifier, ReusableViewFactory factory) {
  supplementaryFactories_[{kind, reuseIdentifier}] = std::move(factory);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& reuseIdentifier, IndexPath indexPath) {
  if (reconfiguring_ && reconfiguring_->first == indexPath && reconfiguring_->second->reuseIdentifier() == reuseIdentifier)
    return reconfiguring_->second;
  auto& pool = reusePool_[poolKey(kElementKindCell, reuseIdentifier)];
  if (!pool.empty()) {
    auto cell = std::static_pointer_cast<CollectionViewCell>(std::move(pool.back()));
    pool.pop_back();
    cell->prepareForReuse();
    return cell;
  }
  auto factory = cellFactories_.find(reuseIdentifier);
  if (factory == cellFactories_.end())
    throw Error("Could not dequeue a cell with identifier \"" + reuseIdentifier + "\": register a cell for the identifier first.");
  auto cell = factory->second();
  cell->reuseIdentifier_ = reuseIdentifier;
  return cell;
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryView(const std::string& kind, const std::string& reuseIdentifier, IndexPath) {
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

void CollectionView::enqueueForReuse(std::shared_ptr<CollectionReusableView> view) {
  view->node()->removeFromParent();
  const bool isCell = dynamic_cast<CollectionViewCell*>(view.get()) != nullptr;
  std::string kind = kElementKindCell;
  if (!isCell) {
    for (const auto& [key, factory] : supplementaryFactories_)
      if (key.second == view->reuseIdentifier()) kind = key.first;
  }
  reusePool_[poolKey(kind, view->reuseIdentifier())].push_back(std::move(view));
}

// MARK: Counts and layout

int CollectionView::numberOfSections() const {
  if (!countsLoaded_) const_cast<CollectionView*>(this)->reloadCounts();
  return static_cast<int>(counts_.size());
}

int CollectionView::numberOfItems(int section) const {
  if (!countsLoaded_) const_cast<CollectionView*>(this)->reloadCounts();
  if (section < 0 || section >= static_cast<int>(counts_.size())) return 0;
  return counts_[static_cast<std::size_t>(section)];
}

void CollectionView::reloadCounts() {
  counts_.clear();
  countsLoaded_ = true;
  auto* source = lockDataSource();
  if (!source) return;
  const int sections = std::max(0, source->numberOfSections(*this));
  counts_.reserve(static_cast<std::size_t>(sections));
  for (int s = 0; s < sections; ++s) counts_.push_back(std::max(0, source->numberOfItems(*this, s)));
}

void CollectionView::reloadData() {
  finishAnimation(false);
  for (auto& [path, shown] : std::exchange(cells_, {})) endDisplaying(kElementKindCell, path, shown);
  for (auto& [key, shown] : std::exchange(supplementary_, {})) endDisplaying(key.first, key.second, shown);
  selected_.clear();
  highlighted_.reset();
  countsLoaded_ = false;
  CollectionViewLayoutInvalidationContext context;
  context.invalidateEverything = true;
  layout_->invalidateLayout(context);
  setNeedsLayoutForCollection();
}

void CollectionView::setNeedsLayoutForCollection() {
  if (needsLayout_) return;
  needsLayout_ = true;
  std::weak_ptr<CollectionView> weak = weak_from_this();
  if (weak.expired()) return;
  RunLoop::main()->post([weak] {
    if (auto self = weak.lock()) self->layoutIfNeeded();
  });
}

void CollectionView::prepareLayoutIfNeeded() {
  if (!countsLoaded_) reloadCounts();
  if (!layout_->needsPrepare_) return;
  layout_->needsPrepare_ = false;
  layout_->prepare();
  layout_->invalidation_ = {};
}

void CollectionView::layoutIfNeeded() {
  prepareLayoutIfNeeded();
  updateContentSize();
  updateVisibleElements();
  needsLayout_ = false;
}

void CollectionView::updateContentSize() {
  scroll_.contentSize = layout_->collectionViewContentSize();
  syncContentNode();
}

void CollectionView::syncContentNode() {
  auto offset = scroll_.contentOffset();
  contentNode_->frame = {-offset.x, -offset.y, scroll_.contentSize.width, scroll_.contentSize.height};
}

void CollectionView::boundsDidChange(gfx::Rect newBounds) {
  syncContentNode();
  // A scroll: the offset has moved already, the size has not.
  if (newBounds.origin != lastBounds_.origin && newBounds.size == lastBounds_.size &&
      layout_->shouldInvalidateLayoutForBoundsChange(newBounds))
    layout_->invalidateLayout(layout_->invalidationContextForBoundsChange(newBounds));
  lastBounds_ = newBounds;
  if (batch_ || applying_) return;  // laid out when the batch is applied
  layoutIfNeeded();
}

void CollectionView::updateVisibleElements() {
  auto* source = lockDataSource();
  std::map<IndexPath, LayoutAttributesPtr> cells;
  std::map<SupplementaryKey, LayoutAttributesPtr> supplementary;
  for (auto& a : layout_->layoutAttributesForElements(bounds())) {
    if (a->category == CollectionElementCategory::cell) cells[a->indexPath] = a;
    else if (a->category == CollectionElementCategory::supplementaryView) supplementary[{a->elementKind, a->indexPath}] = a;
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
    if (shown == cells_.end()) showElement(attributes);
    else if (!isMoving(shown->second)) {
      shown->second.attributes = attributes;
      shown->second.view->apply(*attributes);
    }
  }
  for (auto& [key, attributes] : supplementary) {
    auto shown = supplementary_.find(key);
    if (shown == supplementary_.end()) showElement(attributes);
    else if (!isMoving(shown->second)) {
      shown->second.attributes = attributes;
      shown->second.view->apply(*attributes);
    }
  }
}

void CollectionView::showElement(const LayoutAttributesPtr& attributes) {
  auto* source = lockDataSource();
  if (!source) return;
  const IndexPath path = attributes->indexPath;
  if (attributes->category == CollectionElementCategory::cell) {
    auto cell = source->cellForItem(*this, path);
    if (!cell) throw Error("The data source returned no cell for item " + std::to_string(path.item) + " of section " + std::to_string(path.section) + ".");
    cell->apply(*attributes);
    cell->setSelected(std::find(selected_.begin(), selected_.end(), path) != selected_.end());
    contentNode_->addChild(cell->node());
    cells_[path] = {cell, attributes};
    if (auto* d = delegate()) d->willDisplayCell(*this, *cell, path);
  } else {
    auto view = source->viewForSupplementaryElement(*this, attributes->elementKind, path);
    if (!view) return;
    view->apply(*attributes);
    contentNode_->addChild(view->node());
    supplementary_[{attributes->elementKind, path}] = {view, attributes};
    if (auto* d = delegate()) d->willDisplaySupplementaryView(*this, *view, attributes->elementKind, path);
  }
}

void CollectionView::endDisplaying(const std::string& kind, IndexPath path, const Shown& shown) {
  enqueueForReuse(shown.view);
  auto* d = delegate();
  if (!d) return;
  if (auto* cell = dynamic_cast<CollectionViewCell*>(shown.view.get())) d->didEndDisplayingCell(*this, *cell, path);
  else d->didEndDisplayingSupplementaryView(*this, *shown.view, kind, path);
}

// MARK: Batch updates

void CollectionView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion) {
  if (batch_) {  // nested: one batch
    if (updates) updates();
    if (completion) batch_->completions.push_back(std::move(completion));
    return;
  }
  if (!countsLoaded_) reloadCounts();
  layoutIfNeeded();
  finishAnimation(false);
  batch_ = std::make_unique<PendingUpdates>();
  if (completion) batch_->completions.push_back(std::move(completion));
  try {
    if (updates) updates();
  } catch (...) {
    batch_.reset();
    throw;
  }
  PendingUpdates pending = std::move(*batch_);
  batch_.reset();
  const auto& transaction = Transaction::current();
  const bool animated = !transaction.disablesAnimations && updateAnimation.has_value();
  applyPending(std::move(pending), animated);
}

void CollectionView::applyUpdates(const CollectionUpdates& updates, bool animated, std::function<void(bool)> completion) {
  if (!countsLoaded_) reloadCounts();
  layoutIfNeeded();
  finishAnimation(false);
  PendingUpdates pending;
  pending.updates = updates;
  if (completion) pending.completions.push_back(std::move(completion));
  applyPending(std::move(pending), animated && updateAnimation.has_value());
}

void CollectionView::record(const std::function<void(CollectionUpdates&)>& change) {
  if (batch_) change(batch_->updates);
  else performBatchUpdates([&] { change(batch_->updates); });
}

void CollectionView::insertItems(const std::vector<IndexPath>& paths) {
  record([&](CollectionUpdates& u) { u.insertedItems.insert(u.insertedItems.end(), paths.begin(), paths.end()); });
}
void CollectionView::deleteItems(const std::vector<IndexPath>& paths) {
  record([&](CollectionUpdates& u) { u.deletedItems.insert(u.deletedItems.end(), paths.begin(), paths.end()); });
}
void CollectionView::reloadItems(const std::vector<IndexPath>& paths) {
  record([&](CollectionUpdates& u) { u.reloadedItems.insert(u.reloadedItems.end(), paths.begin(), paths.end()); });
}
void CollectionView::moveItem(IndexPath from, IndexPath to) {
  record([&](CollectionUpdates& u) { u.movedItems.push_back({from, to}); });
}
void CollectionView::insertSections(const std::vector<int>& sections) {
  record([&](CollectionUpdates& u) { u.insertedSections.insert(u.insertedSections.end(), sections.begin(), sections.end()); });
}
void CollectionView::deleteSections(const std::vector<int>& sections) {
  record([&](CollectionUpdates& u) { u.deletedSections.insert(u.deletedSections.end(), sections.begin(), sections.end()); });
}
void CollectionView::reloadSections(const std::vector<int>& sections) {
  record([&](CollectionUpdates& u) { u.reloadedSections.insert(u.reloadedSections.end(), sections.begin(), sections.end()); });
}
void CollectionView::moveSection(int from, int to) {
  record([&](CollectionUpdates& u) { u.movedSections.push_back({from, to}); });
}

void CollectionView::applyPending(PendingUpdates pending, bool animated) {
  const std::vector<int> countsBefore = counts_;
  reloadCounts();
  auto map = std::make_shared<CollectionUpdateMap>();
  try {
    *map = CollectionUpdateMap(countsBefore, counts_, pending.updates);
  } catch (...) {
    counts_ = countsBefore;
    throw;
  }
  auto* source = lockDataSource();

  // The layout learns what was shown, prepares for the new data, then hears of the changes.
  CollectionViewLayout::UpdateRecord record;
  for (const auto& [path, shown] : cells_) record.cellsBefore[path] = shown.attributes->copy();
  for (const auto& [key, shown] : supplementary_) record.supplementaryBefore[key.first][key.second] = shown.attributes->copy();
  record.newPathOf = [map](IndexPath p) { return map->itemAfter(p); };
  record.sectionAfter = [map](int s) { return map->sectionAfter(s); };
  layout_->update_ = std::move(record);
  CollectionViewLayoutInvalidationContext context;
  context.invalidateDataSourceCounts = true;
  layout_->invalidateLayout(context);
  prepareLayoutIfNeeded();
  layout_->prepareForCollectionViewUpdates(map->updateItems());

  applying_ = true;
  scroll_.contentSize = layout_->collectionViewContentSize();
  const gfx::Point offset = layout_->targetContentOffset(scroll_.contentOffset());
  if (offset != scroll_.contentOffset()) scroll_.setContentOffset(offset);
  applying_ = false;
  syncContentNode();
  lastBounds_ = bounds();

  std::map<IndexPath, LayoutAttributesPtr> newCells;
  std::map<SupplementaryKey, LayoutAttributesPtr> newSupplementary;
  for (auto& a : layout_->layoutAttributesForElements(bounds())) {
    if (a->category == CollectionElementCategory::cell) newCells[a->indexPath] = a;
    else if (a->category == CollectionElementCategory::supplementaryView) newSupplementary[{a->elementKind, a->indexPath}] = a;
  }

  std::vector<ElementAnimation::Element> elements;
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
    elements.push_back({shown.view, shown.attributes, end, true, kElementKindCell, path});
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
    elements.push_back({shown.view, shown.attributes, end, true, key.first, key.second});
  }

  selected_ = [&] {
    std::vector<IndexPath> kept;
    for (auto p : selected_)
      if (auto now = map->itemAfter(p)) kept.push_back(*now);
    std::sort(kept.begin(), kept.end());
    return kept;
  }();
  if (highlighted_) highlighted_ = map->itemAfter(*highlighted_);

  std::vector<std::pair<IndexPath, std::shared_ptr<CollectionViewCell>>> arrivedCells;
  for (auto& [path, attributes] : newCells) {
    if (auto c = carried.find(path); c != carried.end()) {
      elements.push_back({c->second.view, c->second.attributes, attributes, false, {}, path});
      cells_[path] = {c->second.view, attributes};
      continue;
    }
    if (!source) continue;
    auto cell = source->cellForItem(*this, path);
    if (!cell) throw Error("The data source returned no cell for item " + std::to_string(path.item) + " of section " + std::to_string(path.section) + ".");
    cell->setSelected(std::binary_search(selected_.begin(), selected_.end(), path));
    auto start = layout_->initialLayoutAttributesForAppearingItem(path);
    elements.push_back({cell, start ? start : attributes, attributes, false, {}, path});
    cells_[path] = {cell, attributes};
    contentNode_->addChild(cell->node());
    arrivedCells.push_back({path, cell});
  }
  for (auto& [key, attributes] : newSupplementary) {
    if (auto c = carriedSupplementary.find(key); c != carriedSupplementary.end()) {
      elements.push_back({c->second.view, c->second.attributes, attributes, false, {}, key.second});
      supplementary_[key] = {c->second.view, attributes};
      continue;
    }
    if (!source) continue;
    auto view = source->viewForSupplementaryElement(*this, key.first, key.second);
    if (!view) continue;
    auto start = layout_->initialLayoutAttributesForAppearingSupplementaryElement(key.first, key.second);
    elements.push_back({view, start ? start : attributes, attributes, false, {}, key.second});
    supplementary_[key] = {view, attributes};
    contentNode_->addChild(view->node());
    if (auto* d = delegate()) d->willDisplaySupplementaryView(*this, *view, key.first, key.second);
  }
  layout_->finalizeCollectionViewUpdates();
  layout_->update_.reset();
  if (auto* d = delegate())
    for (auto& [path, cell] : arrivedCells) d->willDisplayCell(*this, *cell, path);

  auto run = std::make_unique<ElementAnimation>();
  run->animation = Transaction::current().effectiveAnimation().value_or(updateAnimation.value_or(Animation::linear(0)));
  run->elements = std::move(elements);
  run->completions = std::move(pending.completions);
  for (auto& e : run->elements) {
    e.view->apply(*e.from);
    if (!e.disappearing) run->moving.insert(e.view.get());
  }
  animation_ = std::move(run);
  if (!animated || animation_->animation.duration() <= 0) {
    finishAnimation(true);
    return;
  }
  animation_->start = Clock::shared()->uptime();
  animation_->link = std::make_unique<DisplayLink>([this](DisplayLink&) { tick(); });
}

void CollectionView::tick() {
  if (!animation_) return;
  const double elapsed = Clock::shared()->uptime() - animation_->start;
  if (animation_->animation.isComplete(elapsed)) {
    finishAnimation(true);
    return;
  }
  const double t = animation_->animation.value(elapsed);
  for (auto& e : animation_->elements) e.view->apply(*interpolate(*e.from, *e.to, t));
}

void CollectionView::finishAnimation(bool finished) {
  if (!animation_) return;
  auto run = std::move(animation_);
  if (run->link) run->link->invalidate();
  for (auto& e : run->elements) {
    if (e.disappearing) endDisplaying(e.kind, e.path, {e.view, e.to});
    else e.view->apply(*e.to);
  }
  updateVisibleElements();
  for (auto& completion : run->completions)
    if (completion) completion(finished);
}

void CollectionView::reconfigureItems(const std::vector<IndexPath>& paths) {
  auto* source = lockDataSource();
  if (!source) return;
  for (auto path : paths) {
    auto it = cells_.find(path);
    if (it == cells_.end()) continue;
    auto existing = std::static_pointer_cast<CollectionViewCell>(it->second.view);
    reconfiguring_ = {path, existing};
    std::shared_ptr<CollectionViewCell> cell;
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
    contentNode_->addChild(cell->node());
    Shown old = std::exchange(it->second, Shown{cell, it->second.attributes});
    endDisplaying(kElementKindCell, path, old);
    if (auto* d = delegate()) d->willDisplayCell(*this, *cell, path);
  }
}

// MARK: What is shown

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const {
  std::vector<std::shared_ptr<CollectionViewCell>> out;
  for (const auto& [path, shown] : cells_) out.push_back(std::static_pointer_cast<CollectionViewCell>(shown.view));
  return out;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
  std::vector<IndexPath> out;
  for (const auto& [path, shown] : cells_) out.push_back(path);
  return out;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(IndexPath p) const {
  auto it = cells_.find(p);
  return it == cells_.end() ? nullptr : std::static_pointer_cast<CollectionViewCell>(it->second.view);
}

std::optional<IndexPath> CollectionView::indexPath(const CollectionViewCell& cell) const {
  for (const auto& [path, shown] : cells_)
    if (shown.view.get() == &cell) return path;
  return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForItem(gfx::Point p) const {
  const_cast<CollectionView*>(this)->prepareLayoutIfNeeded();
  std::optional<IndexPath> hit;
  int z = 0;
  for (auto& a : layout_->layoutAttributesForElements({p.x - 0.5, p.y - 0.5, 1, 1}))
    if (a->category == CollectionElementCategory::cell && !a->isHidden && a->frame.contains(p) && (!hit || a->zIndex >= z)) {
      hit = a->indexPath;
      z = a->zIndex;
    }
  return hit;
}

std::shared_ptr<CollectionReusableView> CollectionView::supplementaryView(const std::string& kind, IndexPath p) const {
  auto it = supplementary_.find({kind, p});
  return it == supplementary_.end() ? nullptr : it->second.view;
}

LayoutAttributesPtr CollectionView::layoutAttributesForItem(IndexPath p) const {
  const_cast<CollectionView*>(this)->prepareLayoutIfNeeded();
  return layout_->layoutAttributesForItem(p);
}

LayoutAttributesPtr CollectionView::layoutAttributesForSupplementaryElement(const std::string& kind, IndexPath p) const {
  const_cast<CollectionView*>(this)->prepareLayoutIfNeeded();
  return layout_->layoutAttributesForSupplementaryView(kind, p);
}

// MARK: Scrolling

void CollectionView::setContentOffset(gfx::Point offset, bool animated) { scroll_.setContentOffset(offset, animated); }

void CollectionView::setContentInset(gfx::EdgeInsets inset) {
  scroll_.contentInset = inset;
  boundsDidChange(bounds());
}

void CollectionView::scrollToItem(IndexPath p, ScrollPosition position, bool animated) {
  layoutIfNeeded();
  if (p.section < 0 || p.section >= numberOfSections() || p.item < 0 || p.item >= numberOfItems(p.section))
    throw Error("Attempt to scroll to an invalid index path: item " + std::to_string(p.item) + " of section " + std::to_string(p.section) + ".");
  auto a = layout_->layoutAttributesForItem(p);
  if (!a) return;
  const gfx::Rect f = a->frame;
  const gfx::EdgeInsets in = adjustedContentInset();
  const gfx::Size size = scroll_.boundsSize;
  gfx::Point target = contentOffset();
  const double visibleTop = target.y + in.top, visibleBottom = target.y + size.height - in.bottom;
  const double visibleLeft = target.x + in.leading, visibleRight = target.x + size.width - in.trailing;
  switch (position) {
    case ScrollPosition::top: target.y = f.minY() - in.top; break;
    case ScrollPosition::centeredVertically: target.y = f.midY() - in.top - (size.height - in.vertical()) / 2; break;
    case ScrollPosition::bottom: target.y = f.maxY() - size.height + in.bottom; break;
    case ScrollPosition::left: target.x = f.minX() - in.leading; break;
    case ScrollPosition::centeredHorizontally: target.x = f.midX() - in.leading - (size.width - in.horizontal()) / 2; break;
    case ScrollPosition::right: target.x = f.maxX() - size.width + in.trailing; break;
    case ScrollPosition::none:
      // The least motion that brings the item into view.
      if (f.minY() < visibleTop) target.y = f.minY() - in.top;
      else if (f.maxY() > visibleBottom) target.y = f.maxY() - size.height + in.bottom;
      if (f.minX() < visibleLeft) target.x = f.minX() - in.leading;
      else if (f.maxX() > visibleRight) target.x = f.maxX() - size.width + in.trailing;
      break;
  }
  const gfx::Point lo = scroll_.minimumContentOffset(), hi = scroll_.maximumContentOffset();
  target = {std::clamp(target.x, lo.x, std::max(lo.x, hi.x)), std::clamp(target.y, lo.y, std::max(lo.y, hi.y))};
  if (target != contentOffset()) setContentOffset(target, animated);
}

// MARK: Selection and highlighting

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const { return selected_; }

void CollectionView::selectItem(std::optional<IndexPath> p, bool animated, ScrollPosition position) {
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

void CollectionView::deselectItem(IndexPath p, bool) {
  auto at = std::lower_bound(selected_.begin(), selected_.end(), p);
  if (at == selected_.end() || *at != p) return;
  selected_.erase(at);
  if (auto cell = cellForItem(p)) cell->setSelected(false);
}

std::optional<IndexPath> CollectionView::itemAt(gfx::Point pointInView) const {
  const gfx::Point p = pointInView + contentOffset();
  std::optional<IndexPath> hit;
  int z = 0;
  for (const auto& [path, shown] : cells_)
    if (!shown.attributes->isHidden && shown.attributes->frame.contains(p) && (!hit || shown.attributes->zIndex >= z)) {
      hit = path;
      z = shown.attributes->zIndex;
    }
  return hit;
}

void CollectionView::touchDown(gfx::Point pointInView) {
  touchCancel();
  auto p = itemAt(pointInView);
  if (!p || !allowsSelection) return;
  auto* d = delegate();
  if (d && !d->shouldHighlightItem(*this, *p)) return;
  highlighted_ = p;
  if (auto cell = cellForItem(*p)) cell->setHighlighted(true);
  if (d) d->didHighlightItem(*this, *p);
}

void CollectionView::touchCancel() {
  if (!highlighted_) return;
  auto p = *std::exchange(highlighted_, std::nullopt);
  if (auto cell = cellForItem(p)) cell->setHighlighted(false);
  if (auto* d = delegate()) d->didUnhighlightItem(*this, p);
}

void CollectionView::touchUp(gfx::Point pointInView) {
  if (!highlighted_) return;
  const IndexPath p = *highlighted_;
  touchCancel();
  if (itemAt(pointInView) != p) return;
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

}  // namespace platform::ui
