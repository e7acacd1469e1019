#include <Mirevan/GeneralEntities/Chat/MediaPicker/CollectionDisplayManager.h>

#include <Mirevan/Utilities/CollectionViewRegistration.h>

#include <Reactive/Scheduler.h>
#include <Runtime/Guard.h>
#include <UI/Kit/Layout/ConstraintMaker.h>

#include <algorithm>

namespace mirevan::MediaPicker {

using platform::gfx::Size;
using platform::media::PhotoAsset;
using platform::ui::IndexPath;
using platform::ui::UICollectionView;

CameraCell::CameraCell() : preview_(std::make_shared<CameraPreView>(platform::gfx::Rect{})) {
    contentView().addSubview(preview_);
    platform::ui::makeConstraints(
        *preview_, [](platform::ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
}

std::shared_ptr<CollectionDisplayManager> CollectionDisplayManager::make(
    std::shared_ptr<AssetsLoading> assetsLoader, bool shouldShowCameraPicker, double itemSpacing,
    double photoCornerRadius) {
    auto manager = std::shared_ptr<CollectionDisplayManager>(new CollectionDisplayManager(
        std::move(assetsLoader), shouldShowCameraPicker, itemSpacing, photoCornerRadius));
    manager->collectionView_->setDataSource(manager);
    manager->collectionView_->setDelegate(manager);
    return manager;
}

CollectionDisplayManager::CollectionDisplayManager(std::shared_ptr<AssetsLoading> assetsLoader,
                                                   bool shouldShowCameraPicker, double itemSpacing,
                                                   double photoCornerRadius)
    : assetsLoader_(std::move(assetsLoader)),
      itemSpacing_(itemSpacing),
      photoCornerRadius_(photoCornerRadius),
      shouldShowCameraPicker_(shouldShowCameraPicker) {
    auto layout = std::make_shared<platform::ui::UICollectionViewFlowLayout>();
    layout->scrollDirection = platform::ui::UICollectionViewFlowLayout::ScrollDirection::vertical;
    layout->minimumInteritemSpacing = itemSpacing;
    layout->minimumLineSpacing = itemSpacing;
    collectionView_ = std::make_shared<UICollectionView>(platform::gfx::Rect{}, layout);
    collectionView_->setContentInset({0, itemSpacing, 0, itemSpacing});
    collectionView_->setBackgroundColor(platform::gfx::Color::clear());
    registerCell<PhotoCell>(*collectionView_);
    if (shouldShowCameraPicker) registerCell<CameraCell>(*collectionView_);
}

CollectionDisplayManager::~CollectionDisplayManager() {
    cancelAssetLoads();
}

void CollectionDisplayManager::cancelAssetLoads() {
    for (auto& [id, load] : assetLoadObservers_) load->dispose();
    assetLoadObservers_.clear();
}

int CollectionDisplayManager::numberOfItems(UICollectionView&, int) {
    if (assetsCollection_->empty()) return 0;
    return int(assetsCollection_->size()) + cameraOffset();
}

std::shared_ptr<platform::ui::UICollectionViewCell> CollectionDisplayManager::cellForItem(
    UICollectionView& view, IndexPath indexPath) {
    if (indexPath.item == 0 && shouldShowCameraPicker_) {
        auto cell = dequeueCell<CameraCell>(view, indexPath);
        cell->preview()->startPreview();
        return cell;
    }
    return configuredPhotoCell(indexPath);
}

std::shared_ptr<PhotoCell> CollectionDisplayManager::configuredPhotoCell(IndexPath indexPath) {
    const auto& asset = (*assetsCollection_)[std::size_t(indexPath.item - cameraOffset())];
    const auto& id = asset.localIdentifier;
    auto cell = dequeueCell<PhotoCell>(*collectionView_, indexPath);
    if (cell->assetId == id) return cell;
    // The cell shows another asset now: the load for what it showed before has no one to fill.
    if (cell->assetId) {
        if (auto previous = assetLoadObservers_.find(*cell->assetId); previous != assetLoadObservers_.end()) {
            previous->second->dispose();
            assetLoadObservers_.erase(previous);
        }
    }
    cell->assetId = id;
    cell->imageView()->setImage(std::nullopt);
    cell->imageView()->layer().setCornerRadius(photoCornerRadius_);
    if (auto running = assetLoadObservers_.find(id); running != assetLoadObservers_.end())
        running->second->dispose();
    // The library answers on its own queue; the cell is touched on main only.
    std::weak_ptr<PhotoCell> weakCell = cell;
    assetLoadObservers_[id] = assetsLoader_->loadImage(asset, itemSize_, false, true)
                                  .observeOn(platform::Scheduler::main())
                                  .startWithValues([weakCell, id](platform::ui::UIImage image) {
                                      auto shown = weakCell.lock();
                                      if (shown && shown->assetId == id)
                                          shown->imageView()->setImage(std::move(image));
                                  });
    return cell;
}

void CollectionDisplayManager::didSelectItem(UICollectionView&, IndexPath indexPath) {
    if (indexPath.item == 0 && shouldShowCameraPicker_) {
        if (onCameraPreviewClicked) onCameraPreviewClicked();
        return;
    }
    if (onItemClicked) onItemClicked((*assetsCollection_)[std::size_t(indexPath.item - cameraOffset())]);
}

std::optional<Size> CollectionDisplayManager::sizeForItem(UICollectionView&,
                                                          platform::ui::UICollectionViewFlowLayout&,
                                                          IndexPath indexPath) {
    return indexPath.item % 3 == 2 ? lastInRowItemSize_ : itemSize_;
}

void CollectionDisplayManager::updateLayoutIfNeeded() {
    const double width = collectionView_->frame().size.width;
    if (width == collectionWidth_) return;
    collectionWidth_ = width;
    const auto insets = collectionView_->contentInset();
    const long available = long(width) - long(insets.leading + insets.trailing) - 2 * long(itemSpacing_);
    const long side = available / 3;
    itemSize_ = Size{double(side), double(side)};
    lastInRowItemSize_ = Size{double(available - 2 * side), double(side)};
    collectionView_->collectionViewLayout().invalidateLayout();
    collectionView_->layoutIfNeeded();
}

std::vector<IndexPath> CollectionDisplayManager::indexPaths(const AssetsEvent::IndexSet& indexes) const {
    std::vector<IndexPath> paths;
    for (const auto index : indexes) paths.push_back({0, int(index) + cameraOffset()});
    return paths;
}

void CollectionDisplayManager::apply(const AssetsEvent& event) {
    const bool wasEmpty = assetsCollection_->empty();
    std::visit([&](const auto& payload) { assetsCollection_ = payload.collection; }, event.value);
    const auto* incremental = std::get_if<AssetsEvent::IncrementalUpdate>(&event.value);
    // The camera cell comes and goes with the photos, which the event's indexes do not describe:
    // a change to or from an empty roll reloads the whole grid.
    if (!incremental || wasEmpty || assetsCollection_->empty()) {
        if (std::holds_alternative<AssetsEvent::Update>(event.value) && !wasEmpty &&
            !assetsCollection_->empty())
            collectionView_->performBatchUpdates([&] { collectionView_->reloadSections({0}); });
        else
            collectionView_->reloadData();
        return;
    }
    collectionView_->performBatchUpdates([&] {
        if (incremental->deletions && !incremental->deletions->empty())
            collectionView_->deleteItems(indexPaths(*incremental->deletions));
        if (incremental->insertions && !incremental->insertions->empty())
            collectionView_->insertItems(indexPaths(*incremental->insertions));
        if (incremental->changes && !incremental->changes->empty())
            collectionView_->reloadItems(indexPaths(*incremental->changes));
        for (const auto& move : incremental->moves)
            collectionView_->moveItem({0, int(move.oldIndex) + cameraOffset()},
                                      {0, int(move.newIndex) + cameraOffset()});
    });
}

std::shared_ptr<PhotoCell> CollectionDisplayManager::photoCell(const std::optional<PhotoAsset>& asset) const {
    if (asset) {
        const auto found = std::find(assetsCollection_->begin(), assetsCollection_->end(), *asset);
        if (found != assetsCollection_->end()) {
            const int item = int(found - assetsCollection_->begin()) + cameraOffset();
            return std::dynamic_pointer_cast<PhotoCell>(collectionView_->cellForItem({0, item}));
        }
    }
    auto visible = collectionView_->visibleCells();
    if (visible.empty()) return nullptr;
    // The first visible cell is the one nearest the top left.
    auto first = std::min_element(visible.begin(), visible.end(), [this](const auto& a, const auto& b) {
        return collectionView_->indexPath(*a) < collectionView_->indexPath(*b);
    });
    return std::dynamic_pointer_cast<PhotoCell>(*first);
}

}  // namespace mirevan::MediaPicker
