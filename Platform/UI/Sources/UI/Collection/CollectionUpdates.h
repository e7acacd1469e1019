#pragma once

#include <UI/Collection/IndexPath.h>
#include <UI/Collection/UICollectionViewUpdateItem.h>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace platform::ui {

// The changes of one batch update of a collection view. Deletions and reloads name places before
// the update, insertions places after it, moves both. Items that are neither deleted nor moved keep
// their order and fill the places after the update that insertions and moves leave free.
struct CollectionUpdates {
    std::vector<int> deletedSections, insertedSections, reloadedSections;
    std::vector<std::pair<int, int>> movedSections;
    std::vector<IndexPath> deletedItems, insertedItems, reloadedItems;
    std::vector<std::pair<IndexPath, IndexPath>> movedItems;

    bool empty() const {
        return deletedSections.empty() && insertedSections.empty() && reloadedSections.empty() &&
               movedSections.empty() && deletedItems.empty() && insertedItems.empty() &&
               reloadedItems.empty() && movedItems.empty();
    }
    // The changes as the layout is told them: sections first, then items; each kind in index order.
    std::vector<UICollectionViewUpdateItem> updateItems() const;
};

// Where each element before a batch update is after it. Built from the counts before and after and
// the changes; throws platform::Error when they do not add up or name places that do not exist.
class CollectionUpdateMap {
public:
    CollectionUpdateMap() = default;
    CollectionUpdateMap(const std::vector<int>& countsBefore, const std::vector<int>& countsAfter,
                        const CollectionUpdates& updates);

    // The new place of an item or a section; none when it was deleted or reloaded (it is then new).
    std::optional<IndexPath> itemAfter(IndexPath before) const;
    std::optional<int> sectionAfter(int before) const;
    // The changes as the layout is told them, with reloaded sections as deleted and inserted.
    const std::vector<UICollectionViewUpdateItem>& updateItems() const { return updateItems_; }

private:
    std::vector<int> sectionAfter_;  // -1: gone
    static constexpr IndexPath kGone{-1, -1};
    std::vector<std::vector<IndexPath>> itemAfter_;  // per old section
    std::vector<UICollectionViewUpdateItem> updateItems_;
};

// The sections of a collection and the items of each, as dense keys: equal keys are the same
// section or the same item. Keys are unique among sections and among items.
struct CollectionShape {
    std::vector<std::size_t> sections;
    std::vector<std::vector<std::size_t>> items;
};

// The fewest moves that turn `from` into `to`, with the deletions and insertions around them. Items
// of deleted or inserted sections come and go with their section. `reloaded` lists item keys to
// reload where they are still present.
CollectionUpdates diff(const CollectionShape& from, const CollectionShape& to,
                       const std::vector<std::size_t>& reloaded = {});

// Marks a longest increasing subsequence of `values`: true where the element keeps its place
// relative to the others, false where it has to move.
std::vector<bool> longestIncreasingRun(const std::vector<std::size_t>& values);

}  // namespace platform::ui
