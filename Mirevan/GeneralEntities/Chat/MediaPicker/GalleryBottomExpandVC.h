#pragma once

#include <Mirevan/GeneralEntities/Chat/MediaPicker/AssetsLoader.h>
#include <Mirevan/GeneralEntities/Chat/MediaPicker/Collection/CameraPreView.h>
#include <Mirevan/GeneralEntities/Chat/MediaPicker/CollectionDisplayManager.h>
#include <Mirevan/GeneralEntities/Chat/MediaPicker/DetailsTransition/ZoomAnimator.h>
#include <Mirevan/GeneralEntities/Chat/MediaPicker/GalleryDataSource.h>
#include <Mirevan/GeneralEntities/GeneralViews/BaseViewController/BaseViewController.h>
#include <Mirevan/Utilities/DesignSystem/BottomExpandVC.h>
#include <Mirevan/Utilities/DesignSystem/DialogButton.h>

#include <Media/UIImagePickerController.h>
#include <Reactive/Disposable.h>

#include <functional>
#include <memory>
#include <optional>

namespace mirevan::MediaPicker {

// The chat's photo picker inside its bottom sheet: the camera roll as a grid with the live camera
// first, a tapped photo zoomed open full screen with a send button, the camera for a new photo (saved
// to the library first), and an empty or no-access state with the camera preview when the roll is
// empty. The pick goes out through `closeBlock`; the host hides the sheet. Main thread.
class GalleryBottomExpandVC : public BaseViewController,
                              public MediaPickerZoomAnimatorDelegate,
                              public BottomExpandContentDelegate,
                              public platform::media::UIImagePickerController::Delegate {
public:
    static constexpr double kItemSpacing = 6;
    static constexpr double kPhotoCornerRadius = 5;
    static constexpr double kCameraPreviewSide = 113;

    // Over the sandbox's photo library and its camera.
    GalleryBottomExpandVC();
    GalleryBottomExpandVC(
        std::shared_ptr<GalleryDataSource> dataSource, std::shared_ptr<AssetsLoading> assetsLoader,
        std::shared_ptr<platform::media::Camera> camera = platform::media::Camera::makeDefault());
    ~GalleryBottomExpandVC() override;

    // The picked photo; none when a captured photo was saved but cannot be found again.
    std::function<void(std::optional<platform::media::PhotoAsset>)> closeBlock;

    const std::optional<platform::media::PhotoAsset>& detailedAsset() const { return detailedAsset_; }
    const std::shared_ptr<CollectionDisplayManager>& displayManager() const { return displayManager_; }
    // The empty and no-access state: camera, text and settings button in a centred column.
    const std::shared_ptr<platform::ui::UIView>& emptyAlbumStackView() const { return emptyAlbumStackView_; }
    const std::shared_ptr<platform::ui::UILabel>& emptyLabel() const { return emptyLabel_; }
    const std::shared_ptr<CameraPreView>& cameraPreview() const { return cameraPreview_; }
    const std::shared_ptr<DialogButton>& settingsButton();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void showDetails(const platform::media::PhotoAsset& asset);
    void openCamera();

    // The grid end of the zoom.
    void transitionDidAbort(bool isDestination) override;
    void transitionWillStart(ZoomAnimator& animator, bool isDestination) override;
    void transitionDidEnd(ZoomAnimator& animator, bool isShown) override;
    std::optional<platform::ui::UIImage> referenceImage(ZoomAnimator& animator) override;
    std::optional<platform::gfx::Rect> referenceImageFrame(ZoomAnimator& animator) override;
    double referenceCornerRadius(ZoomAnimator& animator) override;

    // The sheet: closing it closes the photo on top; the empty state centres in its content area.
    void bottomExpandWillSwitchTo(BottomExpandVC& sheet, Mode mode) override;
    void bottomExpandLayoutContentIn(BottomExpandVC& sheet,
                                     const std::shared_ptr<platform::ui::LayoutGuide>& guide) override;

    void imagePickerControllerDidFinishPickingMedia(
        platform::media::UIImagePickerController& picker,
        const platform::media::UIImagePickerMediaInfo& info) override;

private:
    void setupViews();
    void observeAssets();
    void handle(const AssetsEvent& event);
    void updateEmptyState();
    void handlePickedMedia(platform::media::UIImagePickerController& picker,
                           const platform::ui::UIImage& image);
    void showSaveError(const AssetCreationError& error);
    void showNoCameraAccess();

    std::shared_ptr<GalleryDataSource> dataSource_;
    std::shared_ptr<CollectionDisplayManager> displayManager_;
    platform::DisposablePtr collectionObserver_;
    std::optional<AssetsEvent> lastEvent_;
    std::optional<platform::media::PhotoAsset> detailedAsset_;
    std::shared_ptr<platform::ui::UIView> emptyAlbumStackView_;
    std::shared_ptr<DialogButton> settingsButton_;
    std::shared_ptr<CameraPreView> cameraPreview_;
    std::shared_ptr<platform::ui::UILabel> emptyLabel_;
};

}  // namespace mirevan::MediaPicker
