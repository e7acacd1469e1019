#pragma once

#include <UI/Collection/UICollectionViewLayoutAttributes.h>
#include <UI/Collection/UICollectionViewLayoutInvalidationContext.h>
#include <UI/Collection/UICollectionViewUpdateItem.h>

#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform::ui {

class UICollectionView;

// Places the elements of a collection view. The view calls prepare() whenever the layout was
// invalidated and before it asks for the content size or any attributes. Around a batch update it
// calls prepare() for the new data, then prepareForCollectionViewUpdates with the changes, then asks
// where appearing elements start and disappearing ones end, then finalizeCollectionViewUpdates.
class UICollectionViewLayout {
public:
    UICollectionViewLayout() = default;
    virtual ~UICollectionViewLayout() = default;
    UICollectionViewLayout(const UICollectionViewLayout&) = delete;
    UICollectionViewLayout& operator=(const UICollectionViewLayout&) = delete;

    // The view this layout is installed in (none before it is installed).
    UICollectionView* collectionView() const { return collectionView_; }

    virtual void prepare() {}
    virtual gfx::Size collectionViewContentSize() const = 0;
    virtual std::vector<LayoutAttributesPtr> layoutAttributesForElements(gfx::Rect rect) const = 0;
    virtual LayoutAttributesPtr layoutAttributesForItem(IndexPath indexPath) const = 0;
    virtual LayoutAttributesPtr layoutAttributesForSupplementaryView(const std::string& kind,
                                                                     IndexPath indexPath) const;

    // Invalidation marks the layout stale; the view prepares it again before its next layout pass.
    // Every invalidation, the view's own included, runs through the virtual invalidateLayout(), so a
    // subclass overrides that one and reads what was invalidated since its last prepare() from
    // invalidationContext().
    virtual void invalidateLayout();
    void invalidateLayout(const UICollectionViewLayoutInvalidationContext& context);
    const UICollectionViewLayoutInvalidationContext& invalidationContext() const { return invalidation_; }
    bool needsPrepare() const { return needsPrepare_; }

    // Scrolling changes the bounds' origin, rotation and resizing their size. The default keeps the
    // layout on scrolling and on any change that keeps the size.
    virtual bool shouldInvalidateLayoutForBoundsChange(gfx::Rect newBounds) const;
    virtual UICollectionViewLayoutInvalidationContext invalidationContextForBoundsChange(
        gfx::Rect newBounds) const;

    // Batch updates. The default records the inserted and deleted index paths (sections included)
    // and fades inserted and deleted items; items that move keep their look.
    virtual void prepareForCollectionViewUpdates(const std::vector<UICollectionViewUpdateItem>& updateItems);
    virtual void finalizeCollectionViewUpdates();
    virtual LayoutAttributesPtr initialLayoutAttributesForAppearingItem(IndexPath indexPath) const;
    virtual LayoutAttributesPtr finalLayoutAttributesForDisappearingItem(IndexPath indexPath) const;
    virtual LayoutAttributesPtr initialLayoutAttributesForAppearingSupplementaryElement(
        const std::string& kind, IndexPath indexPath) const;
    virtual LayoutAttributesPtr finalLayoutAttributesForDisappearingSupplementaryElement(
        const std::string& kind, IndexPath indexPath) const;

    // Where scrolling that would stop at `proposed` stops instead (after a fling with `velocity`).
    virtual gfx::Point targetContentOffset(gfx::Point proposed, gfx::Point velocity) const;
    // The offset to keep after an update or a layout change; the default keeps `proposed`.
    virtual gfx::Point targetContentOffset(gfx::Point proposed) const { return proposed; }

protected:
    // During a batch update: whether an old index path was deleted (itself or its section) or a new
    // one inserted, and the attributes the view showed for the old path before the update.
    bool isDeletedInUpdate(IndexPath oldPath) const;
    bool isSectionDeletedInUpdate(int oldSection) const;
    bool isSectionInsertedInUpdate(int newSection) const;
    bool isInsertedInUpdate(IndexPath newPath) const;
    LayoutAttributesPtr attributesBeforeUpdate(IndexPath oldPath, const std::string& kind = {}) const;
    std::optional<IndexPath> indexPathAfterUpdate(IndexPath oldPath) const;

private:
    friend class UICollectionView;
    struct UpdateRecord {
        std::unordered_set<IndexPath> deletedItems, insertedItems;
        std::unordered_set<int> deletedSections, insertedSections;
        std::unordered_map<IndexPath, LayoutAttributesPtr> cellsBefore;
        std::unordered_map<std::string, std::unordered_map<IndexPath, LayoutAttributesPtr>>
            supplementaryBefore;
        std::function<std::optional<IndexPath>(IndexPath)> newPathOf;
        std::function<std::optional<int>(int)> sectionAfter;
    };
    UICollectionView* collectionView_ = nullptr;
    bool needsPrepare_ = true;
    UICollectionViewLayoutInvalidationContext invalidation_;
    std::optional<UpdateRecord> update_;
};

}  // namespace platform::ui
