#include <UI/Collection/UICollectionViewLayout.h>

#include <UI/Collection/UICollectionView.h>

namespace platform::ui {

LayoutAttributesPtr UICollectionViewLayout::layoutAttributesForSupplementaryView(const std::string&,
                                                                                 IndexPath) const {
    return nullptr;
}

void UICollectionViewLayout::invalidateLayout() {
    needsPrepare_ = true;
    if (collectionView_) collectionView_->setNeedsLayout();
}

void UICollectionViewLayout::invalidateLayout(const UICollectionViewLayoutInvalidationContext& c) {
    auto& all = invalidation_;
    all.invalidateEverything = all.invalidateEverything || c.invalidateEverything;
    all.invalidateDataSourceCounts = all.invalidateDataSourceCounts || c.invalidateDataSourceCounts;
    all.invalidateItems(c.invalidatedItemIndexPaths);
    for (const auto& [kind, paths] : c.invalidatedSupplementaryIndexPaths)
        all.invalidateSupplementaryElements(kind, paths);
    all.contentOffsetAdjustment = all.contentOffsetAdjustment + c.contentOffsetAdjustment;
    all.contentSizeAdjustment = {all.contentSizeAdjustment.width + c.contentSizeAdjustment.width,
                                 all.contentSizeAdjustment.height + c.contentSizeAdjustment.height};
    invalidateLayout();
}

bool UICollectionViewLayout::shouldInvalidateLayoutForBoundsChange(gfx::Rect newBounds) const {
    return !collectionView_ || collectionView_->lastBounds_.size != newBounds.size;
}

UICollectionViewLayoutInvalidationContext UICollectionViewLayout::invalidationContextForBoundsChange(
    gfx::Rect) const {
    return {};
}

void UICollectionViewLayout::prepareForCollectionViewUpdates(
    const std::vector<UICollectionViewUpdateItem>& items) {
    if (!update_) update_.emplace();
    for (const auto& u : items) {
        bool section = u.isSection();
        if ((u.action == UICollectionViewUpdateItem::Action::remove ||
             u.action == UICollectionViewUpdateItem::Action::move) &&
            u.indexPathBeforeUpdate) {
            if (section)
                update_->deletedSections.insert(u.indexPathBeforeUpdate->section);
            else if (u.action == UICollectionViewUpdateItem::Action::remove)
                update_->deletedItems.insert(*u.indexPathBeforeUpdate);
        }
        if ((u.action == UICollectionViewUpdateItem::Action::insert ||
             u.action == UICollectionViewUpdateItem::Action::move) &&
            u.indexPathAfterUpdate) {
            if (section)
                update_->insertedSections.insert(u.indexPathAfterUpdate->section);
            else if (u.action == UICollectionViewUpdateItem::Action::insert)
                update_->insertedItems.insert(*u.indexPathAfterUpdate);
        }
    }
    for (const auto& u : items)
        if (u.action == UICollectionViewUpdateItem::Action::reload && !u.isSection() &&
            u.indexPathBeforeUpdate && u.indexPathAfterUpdate) {
            update_->deletedItems.insert(*u.indexPathBeforeUpdate);
            update_->insertedItems.insert(*u.indexPathAfterUpdate);
        }
    // A moved section's items keep their look: it is neither deleted nor inserted for them.
    for (const auto& u : items)
        if (u.action == UICollectionViewUpdateItem::Action::move && u.isSection()) {
            update_->deletedSections.erase(u.indexPathBeforeUpdate->section);
            update_->insertedSections.erase(u.indexPathAfterUpdate->section);
        }
}

void UICollectionViewLayout::finalizeCollectionViewUpdates() {
    update_.reset();
}

bool UICollectionViewLayout::isDeletedInUpdate(IndexPath p) const {
    return update_ && (update_->deletedItems.contains(p) || update_->deletedSections.contains(p.section));
}

bool UICollectionViewLayout::isSectionDeletedInUpdate(int s) const {
    return update_ && update_->deletedSections.contains(s);
}

bool UICollectionViewLayout::isSectionInsertedInUpdate(int s) const {
    return update_ && update_->insertedSections.contains(s);
}

bool UICollectionViewLayout::isInsertedInUpdate(IndexPath p) const {
    return update_ && (update_->insertedItems.contains(p) || update_->insertedSections.contains(p.section));
}

LayoutAttributesPtr UICollectionViewLayout::attributesBeforeUpdate(IndexPath p,
                                                                   const std::string& kind) const {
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

std::optional<IndexPath> UICollectionViewLayout::indexPathAfterUpdate(IndexPath p) const {
    if (!update_ || !update_->newPathOf) return p;
    return update_->newPathOf(p);
}

LayoutAttributesPtr UICollectionViewLayout::initialLayoutAttributesForAppearingItem(IndexPath p) const {
    auto a = layoutAttributesForItem(p);
    if (!a) return nullptr;
    a = a->copy();
    if (isInsertedInUpdate(p)) a->alpha = 0;
    return a;
}

LayoutAttributesPtr UICollectionViewLayout::finalLayoutAttributesForDisappearingItem(IndexPath p) const {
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

LayoutAttributesPtr UICollectionViewLayout::initialLayoutAttributesForAppearingSupplementaryElement(
    const std::string& kind, IndexPath p) const {
    auto a = layoutAttributesForSupplementaryView(kind, p);
    if (!a) return nullptr;
    a = a->copy();
    if (isSectionInsertedInUpdate(p.section)) a->alpha = 0;
    return a;
}

LayoutAttributesPtr UICollectionViewLayout::finalLayoutAttributesForDisappearingSupplementaryElement(
    const std::string& kind, IndexPath p) const {
    if (isSectionDeletedInUpdate(p.section)) {
        auto before = attributesBeforeUpdate(p, kind);
        if (!before) return nullptr;
        auto a = before->copy();
        a->alpha = 0;
        return a;
    }
    auto section =
        update_ && update_->sectionAfter ? update_->sectionAfter(p.section) : std::optional<int>(p.section);
    auto a = section ? layoutAttributesForSupplementaryView(kind, {*section, p.item}) : nullptr;
    if (!a) return nullptr;
    a = a->copy();
    a->indexPath = p;
    return a;
}

gfx::Point UICollectionViewLayout::targetContentOffset(gfx::Point proposed, gfx::Point) const {
    return proposed;
}

}  // namespace platform::ui
