#pragma once

#include <UI/Collection/NSDiffableDataSourceSnapshot.h>
#include <UI/Collection/UICollectionView.h>

#include <Runtime/Error.h>

#include <functional>
#include <memory>

namespace platform::ui {

// A data source that holds its data as a snapshot and shows a new snapshot by the batch update that
// leads to it: items are known by identifier, so inserts, deletes and moves follow from the two
// snapshots. Reloaded items get a new cell; reconfigured items get their cell filled again.
template <class SectionId, class ItemId>
class UICollectionViewDiffableDataSource
    : public UICollectionViewDataSource,
      public std::enable_shared_from_this<UICollectionViewDiffableDataSource<SectionId, ItemId>> {
public:
    using Snapshot = NSDiffableDataSourceSnapshot<SectionId, ItemId>;
    using CellProvider =
        std::function<std::shared_ptr<UICollectionViewCell>(UICollectionView&, IndexPath, const ItemId&)>;
    using SupplementaryViewProvider = std::function<std::shared_ptr<UICollectionReusableView>(
        UICollectionView&, const std::string& kind, IndexPath)>;

    // Becomes the data source of `collectionView`, which holds it weakly: keep the returned pointer.
    static std::shared_ptr<UICollectionViewDiffableDataSource> make(
        const std::shared_ptr<UICollectionView>& collectionView, CellProvider cellProvider) {
        auto source = std::shared_ptr<UICollectionViewDiffableDataSource>(
            new UICollectionViewDiffableDataSource(collectionView, std::move(cellProvider)));
        collectionView->setDataSource(source);
        return source;
    }

    SupplementaryViewProvider supplementaryViewProvider;

    // A copy of what is shown.
    Snapshot snapshot() const { return snapshot_; }

    // Shows `snapshot`: with the animated batch update between the two, or at once. The first snapshot,
    // and any when the view is gone, is shown by reloading. `completion` runs when it is on screen.
    void apply(const Snapshot& snapshot, bool animatingDifferences = true,
               std::function<void()> completion = {}) {
        auto view = collectionView_.lock();
        if (!view || !applied_) {
            applySnapshotUsingReloadData(snapshot, std::move(completion));
            return;
        }
        CollectionUpdates updates = Snapshot::difference(snapshot_, snapshot);
        const Snapshot previous = std::exchange(snapshot_, snapshot.withoutMarks());
        try {
            view->applyUpdates(updates, animatingDifferences, [completion = std::move(completion)](bool) {
                if (completion) completion();
            });
        } catch (...) {
            snapshot_ = previous;
            throw;
        }
        reconfigure(*view, snapshot);
    }

    void applySnapshotUsingReloadData(const Snapshot& snapshot, std::function<void()> completion = {}) {
        snapshot_ = snapshot.withoutMarks();
        applied_ = true;
        if (auto view = collectionView_.lock()) {
            view->reloadData();
            view->layoutIfNeeded();
        }
        if (completion) completion();
    }

    std::optional<ItemId> itemIdentifier(IndexPath indexPath) const {
        const auto& sections = snapshot_.sectionIdentifiers();
        if (indexPath.section < 0 || indexPath.section >= static_cast<int>(sections.size()))
            return std::nullopt;
        const auto& items = snapshot_.itemIdentifiers(sections[static_cast<std::size_t>(indexPath.section)]);
        if (indexPath.item < 0 || indexPath.item >= static_cast<int>(items.size())) return std::nullopt;
        return items[static_cast<std::size_t>(indexPath.item)];
    }
    std::optional<IndexPath> indexPath(const ItemId& item) const { return snapshot_.indexPath(item); }
    std::optional<SectionId> sectionIdentifier(int section) const {
        const auto& sections = snapshot_.sectionIdentifiers();
        if (section < 0 || section >= static_cast<int>(sections.size())) return std::nullopt;
        return sections[static_cast<std::size_t>(section)];
    }
    std::optional<int> index(const SectionId& section) const { return snapshot_.indexOfSection(section); }

    // UICollectionViewDataSource
    int numberOfSections(UICollectionView&) override { return snapshot_.numberOfSections(); }
    int numberOfItems(UICollectionView&, int section) override {
        auto id = sectionIdentifier(section);
        return id ? snapshot_.numberOfItems(*id) : 0;
    }
    std::shared_ptr<UICollectionViewCell> cellForItem(UICollectionView& view, IndexPath indexPath) override {
        auto item = itemIdentifier(indexPath);
        if (!item)
            throw Error("No item at item " + std::to_string(indexPath.item) + " of section " +
                        std::to_string(indexPath.section) + ".");
        return cellProvider_(view, indexPath, *item);
    }
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElement(UICollectionView& view,
                                                                          const std::string& kind,
                                                                          IndexPath indexPath) override {
        return supplementaryViewProvider ? supplementaryViewProvider(view, kind, indexPath) : nullptr;
    }

private:
    UICollectionViewDiffableDataSource(const std::shared_ptr<UICollectionView>& view, CellProvider provider)
        : collectionView_(view), cellProvider_(std::move(provider)) {
        if (!cellProvider_) throw Error("A diffable data source needs a cell provider.");
    }

    void reconfigure(UICollectionView& view, const Snapshot& snapshot) {
        std::vector<IndexPath> paths;
        for (const auto& item : snapshot.reconfiguredItemIdentifiers())
            if (auto p = snapshot_.indexPath(item)) paths.push_back(*p);
        if (!paths.empty()) view.reconfigureItems(paths);
    }

    std::weak_ptr<UICollectionView> collectionView_;
    CellProvider cellProvider_;
    Snapshot snapshot_;
    bool applied_ = false;
};

}  // namespace platform::ui
