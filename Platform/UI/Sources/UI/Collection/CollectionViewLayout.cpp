#include <UI/Collection/CollectionViewLayout.h>

#include <UI/Collection/CollectionView.h>

namespace platform::ui {

LayoutAttributesPtr CollectionViewLayout::layoutAttributesForSupplementaryView(const std::string&, IndexPath) const {
  return nullptr;
}

void CollectionViewLayout::invalidateLayout() {
  needsPrepare_ = true;
  if (collectionView_) collectionView_->setNeedsLayoutForCollection();
}

void CollectionViewLayout::invalidateLayout(const CollectionViewLayoutInvalidationContext& c) {
  auto& all = invalidation_;
  all.invalidateEverything = all.invalidateEverything || c.invalidateEverything;
  all.invalidateDataSourceCounts = all.invalidateDataSourceCounts || c.invalidateDataSourceCounts;
  all.invalidateItems(c.invalidatedItemIndexPaths);
  for (const auto& [kind, paths] : c.invalidatedSupplementaryIndexPaths) all.invalidateSupplementaryElements(kind, paths);
  all.contentOffsetAdjustment = all.contentOffsetAdjustment + c.contentOffsetAdjustment;
  all.contentSizeAdjustment = {all.contentSizeAdjustment.width + c.contentSizeAdjustment.width,
                               all.contentSizeAdjustment.height + c.contentSizeAdjustment.height};
  invalidateLayout();
}

bool CollectionViewLayout::shouldInvalidateLayoutForBoundsChange(gfx::Rect newBounds) const {
  return !collectionView_ || collectionView_->bounds().size != newBounds.size;
}

CollectionViewLayoutInvalidationContext CollectionViewLayout::invalidationContextForBoundsChange(gfx::Rect) const {
  return {};
}

void CollectionViewLayout::prepareForCollectionViewUpdates(const std::vector<CollectionViewUpdateItem>& items) {
  if (!update_) update_.emplace();
  for (const auto& u : items) {
    bool section = u.isSection();
    if ((u.action == CollectionViewUpdateItem::Action::remove || u.action == CollectionViewUpdateItem::Action::move) && u.indexPathBeforeUpdate) {
      if (section) update_->deletedSections.insert(u.indexPathBeforeUpdate->section);
      else if (u.action == CollectionViewUpdateItem::Action::remove) update_->deletedItems.insert(*u.indexPathBeforeUpdate);
    }
    if ((u.action == CollectionViewUpdateItem::Action::insert || u.action == CollectionViewUpdateItem::Action::move) && u.indexPathAfterUpdate) {
      if (section) update_->insertedSections.insert(u.indexPathAfterUpdate->section);
      else if (u.action == CollectionViewUpdateItem::Action::insert) update_->insertedItems.insert(*u.indexPathAfterUpdate);
    }
  }
  for (const auto& u : items)
    if (u.action == CollectionViewUpdateItem::Action::reload && !u.isSection() && u.indexPathBeforeUpdate && u.indexPathAfterUpdate) {
      update_->deletedItems.insert(*u.indexPathBeforeUpdate);
      update_->insertedItems.insert(*u.indexPathAfterUpdate);
    }
  // A moved section's items keep their look: it is neither deleted nor inserted for them.
  for (const auto& u : items)
    if (u.action == CollectionViewUpdateItem::Action::move && u.isSection()) {
      update_->deletedSections.erase(u.indexPathBeforeUpdate->section);
      update_->insertedSections.erase(u.indexPathAfterUpdate->section);
    }
}

void CollectionViewLayout::finalizeCollectionViewUpdates() { update_.reset(); }

bool CollectionViewLayout::isDeletedInUpdate(IndexPath p) const {
  return update_ && (update_->deletedItems.contains(p) || update_->deletedSections.contains(p.section));
}

bool CollectionViewLayout::isSectionDeletedInUpdate(int s) const { return update_ && update_->deletedSections.contains(s); }

bool CollectionViewLayout::isSectionInsertedInUpdate(int s) const { return update_ && update_->insertedSections.contains(s); }

bool CollectionViewLayout::isInsertedInUpdate(IndexPath p) const {
  return update_ && (update_->insertedItems.contains(p) || update_->insertedSections.contains(p.section));
}

LayoutAttributesPtr CollectionViewLayout::attributesBeforeUpdate(IndexPath p, const std::string& kind) const {
  if (!update_) return nullptr;
  if (kind.empty()) {
    auto it = update_->cellsBefore.find(p);
    return it == update_->cellsBefore.end() ? nullptr : it->second;
  }
  auto k = update_->supplementaryBefore.find(kind);
  if (k == update_->supplementaryBefore.end()) return nullptr;
  auto it = k->second.find(p);
  return it == k->second.end() ? nullptr : it->second;
}

std::optional<IndexPath> CollectionViewLayout::indexPathAfterUpdate(IndexPath p) const {
  if (!update_ || !update_->newPathOf) return p;
  return update_->newPathOf(p);
}

LayoutAttributesPtr CollectionViewLayout::initialLayoutAttributesForAppearingItem(IndexPath p) const {
  auto a = layoutAttributesForItem(p);
  if (!a) return nullptr;
  a = a->copy();
  if (isInsertedInUpdate(p)) a->alpha = 0;
  return a;
}

LayoutAttributesPtr CollectionViewLayout::finalLayoutAttributesForDisappearingItem(IndexPath p) const {
  if (isDeletedInUpdate(p)) {
    auto before = attributesBeforeUpdate(p);
    if (!before) return nullptr;
    auto a = before->copy();
    a->alpha = 0;
    return a;
  }
  auto now = indexPathAfterUpdate(p);
  auto a = now ? layoutAttributesForItem(*now) : nullptr;
  if (!a) return nullptr;
  a = a->copy();
  a->indexPath = p;
  return a;
}

LayoutAttributesPtr CollectionViewLayout::initialLayoutAttributesForAppearingSupplementaryElement(const std::string& kind, IndexPath p) const {
  auto a = layoutAttributesForSupplementaryView(kind, p);
  if (!a) return nullptr;
  a = a->copy();
  if (isSectionInsertedInUpdate(p.section)) a->alpha = 0;
  return a;
}

LayoutAttributesPtr CollectionViewLayout::finalLayoutAttributesForDisappearingSupplementaryElement(const std::string& kind, IndexPath p) const {
  if (isSectionDeletedInUpdate(p.section)) {
    auto before = attributesBeforeUpdate(p, kind);
    if (!before) return nullptr;
    auto a = before->copy();
    a->alpha = 0;
    return a;
  }
  auto section = update_ && update_->sectionAfter ? update_->sectionAfter(p.section) : std::optional<int>(p.section);
  auto a = section ? layoutAttributesForSupplementaryView(kind, {*section, p.item}) : nullptr;
  if (!a) return nullptr;
  a = a->copy();
  a->indexPath = p;
  return a;
}

gfx::Point CollectionViewLayout::targetContentOffset(gfx::Point proposed, gfx::Point) const { return proposed; }

}  // namespace platform::ui
