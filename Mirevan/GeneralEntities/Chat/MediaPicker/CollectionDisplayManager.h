#pragma once

#include <Mirevan/GeneralEntities/Chat/MediaPicker/AssetsLoader.h>
#include <Mirevan/GeneralEntities/Chat/MediaPicker/Collection/CameraPreView.h>
#include <Mirevan/GeneralEntities/Chat/MediaPicker/GalleryDataSource.h>
#include <Mirevan/GeneralEntities/Chat/MediaPicker/PhotoCell.h>

#include <Reactive/Disposable.h>
#include <UI/Collection/UICollectionView.h>
#include <UI/Collection/UICollectionViewFlowLayout.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace mirevan::MediaPicker {

// The grid's first cell: the live camera tile filling it.
class CameraCell : public platform::ui::UICollectionViewCell {
public:
    CameraCell();
    const std::shared_ptr<CameraPreView>& preview() const { return preview_; }

private:
    std::shared_ptr<CameraPreView> preview_;
};

// The gallery's grid: three columns of thumbnails, the camera tile first when asked. Applies the
// data source's events, loads each cell's thumbnail (ending a cell's load when it shows another
// asset) and reports taps. Main thread.
class CollectionDisplayManager : public platform::ui::UICollectionViewDataSource,
                                 public platform::ui::UICollectionViewDelegateFlowLayout,
                                 public platform::ui::UICollectionViewDelegate,
                                 public std::enable_shared_from_this<CollectionDisplayManager> {
public:
    static std::shared_ptr<CollectionDisplayManager> make(std::shared_ptr<AssetsLoading> assetsLoader,
                                                          bool shouldShowCameraPicker, double itemSpacing,
                                                          double photoCornerRadius);
    ~CollectionDisplayManager() override;

    std::function<void(const platform::media::PhotoAsset&)> onItemClicked;
    std::function<void()> onCameraPreviewClicked;

    const std::shared_ptr<platform::ui::UICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<AssetsLoading>& assetsLoader() const { return assetsLoader_; }
    platform::gfx::Size itemSize() const { return itemSize_; }
    platform::gfx::Size lastInRowItemSize() const { return lastInRowItemSize_; }
    // Thumbnail loads still running or holding their cell.
    std::size_t runningLoads() const { return assetLoadObservers_.size(); }

    // After every layout of the owner's view: recomputes the sizes when the width changed.
    void updateLayoutIfNeeded();
    void apply(const AssetsEvent& event);
    // The visible cell of `asset`; without one, the first visible cell when it shows a photo.
    std::shared_ptr<PhotoCell> photoCell(const std::optional<platform::media::PhotoAsset>& asset) const;
    void cancelAssetLoads();

    int numberOfItems(platform::ui::UICollectionView&, int section) override;
    std::shared_ptr<platform::ui::UICollectionViewCell> cellForItem(platform::ui::UICollectionView&,
                                                                    platform::ui::IndexPath) override;
    void didSelectItem(platform::ui::UICollectionView&, platform::ui::IndexPath) override;
    std::optional<platform::gfx::Size> sizeForItem(platform::ui::UICollectionView&,
                                                   platform::ui::UICollectionViewFlowLayout&,
                                                   platform::ui::IndexPath) override;

private:
    CollectionDisplayManager(std::shared_ptr<AssetsLoading> assetsLoader, bool shouldShowCameraPicker,
                             double itemSpacing, double photoCornerRadius);
    int cameraOffset() const { return shouldShowCameraPicker_ ? 1 : 0; }
    std::vector<platform::ui::IndexPath> indexPaths(const AssetsEvent::IndexSet& indexes) const;
    std::shared_ptr<PhotoCell> configuredPhotoCell(platform::ui::IndexPath indexPath);

    std::shared_ptr<AssetsLoading> assetsLoader_;
    std::shared_ptr<platform::ui::UICollectionView> collectionView_;
    double itemSpacing_;
    double photoCornerRadius_;
    bool shouldShowCameraPicker_;
    FetchResult assetsCollection_ = std::make_shared<const std::vector<platform::media::PhotoAsset>>();
    platform::gfx::Size itemSize_;
    platform::gfx::Size lastInRowItemSize_;
    double collectionWidth_ = 0;
    std::map<std::string, platform::DisposablePtr> assetLoadObservers_;
};

}  // namespace mirevan::MediaPicker
