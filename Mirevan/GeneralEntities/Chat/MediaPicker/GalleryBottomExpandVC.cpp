#include <Mirevan/GeneralEntities/Chat/MediaPicker/GalleryBottomExpandVC.h>

#include <Mirevan/GeneralEntities/Chat/MediaPicker/Details/DetailsVC.h>
#include <Mirevan/GeneralEntities/Chat/MediaPicker/DetailsTransition/DetailContentProviders.h>
#include <Mirevan/GeneralEntities/Chat/MediaPicker/DetailsTransition/ZoomTransitionController.h>
#include <Mirevan/GeneralEntities/GeneralViews/QZAlertHolderView.h>
#include <Mirevan/GeneralEntities/GeneralViews/QZAlertView.h>
#include <Mirevan/Services/Application/Localized.h>
#include <Mirevan/Utilities/ActionKit/ClosureStorage.h>
#include <Mirevan/Utilities/DesignSystem/QZFont.h>

#include <CommonAssets/L10n.h>
#include <Core/URL.h>
#include <Logger/Logger.h>
#include <Media/MediaAccess.h>
#include <Reactive/Scheduler.h>
#include <Reactive/SignalProducer.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/Layout/ViewLayout.h>
#include <UI/Kit/UIApplication.h>
#include <UI/Kit/UIWindow.h>

namespace mirevan::MediaPicker {

namespace gfx = platform::gfx;
namespace ui = platform::ui;
using platform::media::MediaAccess;
using platform::media::MediaAccessKind;
using platform::media::MediaAccessStatus;
using platform::media::PhotoAsset;

namespace {

const gfx::Color kEmptyTextGrey = gfx::Color::hex(0x959595, 1);

// The empty state's column: the camera, 30 points, the text, 45 points, the settings button when it
// shows; each centred, the text wrapping within the width the sheet leaves. Its size is its views'
// (the solver's stack took its size from its views' own sizes alone, not from their constraints).
class GalleryEmptyStateColumn final : public ui::UIView {
public:
    static constexpr double kSpacing = 30;
    static constexpr double kSpacingAfterText = 30 + 15;

    GalleryEmptyStateColumn(std::shared_ptr<ui::UIView> camera, std::shared_ptr<ui::UILabel> text,
                            std::shared_ptr<ui::UIView> button)
        : camera_(std::move(camera)), text_(std::move(text)), button_(std::move(button)) {
        addSubview(camera_);
        addSubview(text_);
        addSubview(button_);
        ui::makeConstraints(*camera_, [](ui::ConstraintMaker& make) {
            make.top().centerX().equalToSuperview();
            make.size().equalTo(gfx::Size{GalleryBottomExpandVC::kCameraPreviewSide,
                                          GalleryBottomExpandVC::kCameraPreviewSide});
        });
        ui::makeConstraints(*text_, [this](ui::ConstraintMaker& make) {
            make.top().equalTo(ui::anchors(*camera_).bottom).offset(kSpacing);
            make.centerX().equalToSuperview();
            make.width().lessThanOrEqualToSuperview();
        });
        ui::makeConstraints(*button_, [this](ui::ConstraintMaker& make) {
            make.top().equalTo(ui::anchors(*text_).bottom).offset(kSpacingAfterText);
            make.centerX().equalToSuperview();
        });
    }
    // The widest the column may be.
    void setMaximumWidth(double width) {
        if (width == text_->preferredMaxLayoutWidth) return;
        text_->preferredMaxLayoutWidth = width;
        text_->invalidateIntrinsicContentSize();
        invalidateIntrinsicContentSize();
    }
    gfx::Size intrinsicContentSize() const override {
        const auto text = text_->intrinsicContentSize();
        const auto button = button_->intrinsicContentSize();
        const double side = GalleryBottomExpandVC::kCameraPreviewSide;
        double height = side + kSpacing + text.height;
        if (!button_->isHidden()) height += kSpacingAfterText + button.height;
        return {std::max({side, text.width, button_->isHidden() ? 0.0 : button.width}), height};
    }

private:
    std::shared_ptr<ui::UIView> camera_;
    std::shared_ptr<ui::UILabel> text_;
    std::shared_ptr<ui::UIView> button_;
};

GalleryBottomExpandVC& galleryOf(ui::UIViewController& controller) {
    return static_cast<GalleryBottomExpandVC&>(controller);
}

const FetchResult& collectionOf(const AssetsEvent& event) {
    return std::visit([](const auto& e) -> const FetchResult& { return e.collection; }, event.value);
}

std::size_t countOf(const AssetsEvent& event) {
    const auto& collection = collectionOf(event);
    return collection ? collection->size() : 0;
}

gfx::Font galleryFont(double size) {
    if (auto font = QZFont::fontWithType(4, size)) return *font;
    return gfx::Font::system(size);
}

// Over the whole window the gallery is in.
void showAlert(const std::shared_ptr<QZAlertView>& alert, ui::UIView* inWindowOf = nullptr) {
    auto holder = QZAlertHolderView::make(alert);
    if (inWindowOf && inWindowOf->window()) holder->parentView = inWindowOf->window()->shared_from_this();
    holder->show();
    // Shown, the window holds the overlay; the overlay holding the window as well would keep both
    // alive for good if the alert is never closed.
    holder->parentView.reset();
}

void openAppSettings() {
    if (auto settings = platform::URL::parse(ui::UIApplication::openSettingsURLString))
        ui::UIApplication::shared().open(*settings);
}

// The card that offers the app's settings page: Cancel does nothing, Settings opens the page.
void showNeedSettingsAmend(std::string title, std::string message, ui::UIView& from) {
    auto alert = std::make_shared<QZAlertView>(
        std::move(title), std::move(message), std::vector<std::string>{localized("cancel"), "Settings"},
        std::nullopt,
        [](int index) {
            if (index == 1) openAppSettings();
        },
        false);
    showAlert(alert, &from);
}

}  // namespace

GalleryBottomExpandVC::GalleryBottomExpandVC()
    : GalleryBottomExpandVC(GalleryDataSource::make(), std::make_shared<AssetsLoader>()) {}

GalleryBottomExpandVC::GalleryBottomExpandVC(std::shared_ptr<GalleryDataSource> dataSource,
                                             std::shared_ptr<AssetsLoading> assetsLoader,
                                             std::shared_ptr<platform::media::Camera> camera)
    : dataSource_(std::move(dataSource)),
      displayManager_(
          CollectionDisplayManager::make(std::move(assetsLoader), true, kItemSpacing, kPhotoCornerRadius)),
      cameraPreview_(std::make_shared<CameraPreView>(gfx::Rect{}, std::move(camera))),
      emptyLabel_(std::make_shared<ui::UILabel>()) {
    emptyLabel_->setFont(galleryFont(16));
    emptyLabel_->setTextAlignment(ui::NSTextAlignment::center);
    emptyLabel_->setNumberOfLines(0);
    emptyAlbumStackView_ =
        std::make_shared<GalleryEmptyStateColumn>(cameraPreview_, emptyLabel_, settingsButton());
}

GalleryBottomExpandVC::~GalleryBottomExpandVC() {
    if (collectionObserver_) collectionObserver_->dispose();
}

const std::shared_ptr<DialogButton>& GalleryBottomExpandVC::settingsButton() {
    if (!settingsButton_) {
        settingsButton_ = std::make_shared<DialogButton>(DialogButton::Style::callToActionGray);
        settingsButton_->setTitle(L10n::current().chatScreenChatScreenErrorSettings());
        settingsButton_->setAccessibilityIdentifier("gallery.settings");
        ActionKit::addTapHandler(settingsButton_, [] { openAppSettings(); });
    }
    return settingsButton_;
}

void GalleryBottomExpandVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setupViews();
    displayManager_->onItemClicked = platform::guard(
        weak_from_this(),
        [](ui::UIViewController& self, const PhotoAsset& asset) { galleryOf(self).showDetails(asset); });
    displayManager_->onCameraPreviewClicked =
        platform::guard(weak_from_this(), [](ui::UIViewController& self) { galleryOf(self).openCamera(); });
    observeAssets();
}

void GalleryBottomExpandVC::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    displayManager_->updateLayoutIfNeeded();
    static_cast<GalleryEmptyStateColumn&>(*emptyAlbumStackView_)
        .setMaximumWidth(view()->bounds().width() - 60);
}

void GalleryBottomExpandVC::setupViews() {
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::white());
    const auto& grid = displayManager_->collectionView();
    grid->core().bounces = false;
    grid->setContentInsetAdjustmentBehavior(ui::ScrollCore::InsetAdjustment::never);
    grid->setAutomaticallyAdjustsScrollIndicatorInsets(false);
    root.addSubview(grid);
    ui::makeConstraints(*grid, [](ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });

    emptyAlbumStackView_->setHidden(true);
    emptyAlbumStackView_->setAccessibilityIdentifier("gallery.empty");
    // The preview handles no touches itself; the stack hears the tap over it.
    cameraPreview_->setAccessibilityIdentifier("gallery.emptyCamera");
    ActionKit::addGestureClosure(
        emptyAlbumStackView_, std::make_shared<ui::UITapGestureRecognizer>(),
        platform::guard(weak_from_this(), [](ui::UIViewController& self, ui::UIGestureRecognizer& tap) {
            auto& gallery = galleryOf(self);
            const auto& preview = *gallery.cameraPreview();
            if (preview.bounds().contains(tap.location(&preview))) gallery.openCamera();
        }));
}

void GalleryBottomExpandVC::observeAssets() {
    // The last fetch first, then every change; events come on the library's queue.
    if (const auto last = dataSource_->lastCollection()) handle(AssetsEvent{AssetsEvent::Initial{last}});
    collectionObserver_ = platform::SignalProducer<AssetsEvent, platform::Never>(dataSource_->output())
                              .observeOn(platform::Scheduler::main())
                              .startWithValues(platform::guard(
                                  weak_from_this(), [](ui::UIViewController& self, AssetsEvent event) {
                                      galleryOf(self).handle(event);
                                  }));
}

void GalleryBottomExpandVC::handle(const AssetsEvent& event) {
    if (lastEvent_ == event) return;
    lastEvent_ = event;
    const std::size_t count = countOf(event);
    displayManager_->collectionView()->setHidden(count == 0);
    emptyAlbumStackView_->setHidden(count > 0);
    updateEmptyState();
    if (count == 0)
        cameraPreview_->startPreview();
    else
        cameraPreview_->stopPreview();
    displayManager_->apply(event);
    if (!detailedAsset_) return;
    const auto& collection = collectionOf(event);
    const bool stillThere =
        collection && std::find(collection->begin(), collection->end(), *detailedAsset_) != collection->end();
    if (stillThere) return;
    // The photo on view was deleted from the library. Its cell is gone, so the zoom has nowhere to
    // land and would call the close off: the details go with the plain dismissal.
    if (const auto details = std::dynamic_pointer_cast<DetailsVC>(presentedViewController()))
        details->transitioningDelegate.reset();
    dismiss(true);
}

void GalleryBottomExpandVC::updateEmptyState() {
    if (MediaAccess::status(MediaAccessKind::photoLibrary) == MediaAccessStatus::denied) {
        settingsButton()->setHidden(false);
        emptyLabel_->setTextColor(gfx::Color::black());
        emptyLabel_->setAttributedText({});
        emptyLabel_->setText(L10n::current().chatScreenChatScreenErrorTitle());
        emptyAlbumStackView_->invalidateIntrinsicContentSize();
        emptyAlbumStackView_->setNeedsLayout();
        return;
    }
    settingsButton()->setHidden(true);
    emptyLabel_->setText("");
    emptyLabel_->setTextColor(kEmptyTextGrey);
    ui::NSAttributedString text(localized("media_picker_empty_title") + "\n",
                                {{ui::NSAttributedStringKey::font, galleryFont(20)}});
    text.append(ui::NSAttributedString(L10n::current().chatScreenChatScreenPhotoEmptyDesc()));
    emptyLabel_->setAttributedText(std::move(text));
    emptyAlbumStackView_->invalidateIntrinsicContentSize();
    emptyAlbumStackView_->setNeedsLayout();
}

void GalleryBottomExpandVC::showDetails(const PhotoAsset& asset) {
    auto provider = std::make_shared<DetailsAssetContentProvider>(displayManager_->assetsLoader(), asset);
    auto details = std::make_shared<DetailsVC>(DetailsVC::Mode{DetailsVC::Mode::send}, std::move(provider));
    std::weak_ptr<ui::UIViewController> weakSelf = weak_from_this();
    std::weak_ptr<ui::UIViewController> weakDetails = details;
    details->closeBlock = [weakSelf, weakDetails, asset](bool sending) {
        const auto self = weakSelf.lock();
        const auto shown = weakDetails.lock();
        if (!self || !shown) return;
        shown->dismiss(true, [weakSelf, asset, sending] {
            if (!sending) return;
            if (const auto gallery = weakSelf.lock(); gallery && galleryOf(*gallery).closeBlock)
                galleryOf(*gallery).closeBlock(asset);
        });
    };
    detailedAsset_ = asset;
    const std::shared_ptr<MediaPickerZoomAnimatorDelegate> previewEnd =
        std::static_pointer_cast<GalleryBottomExpandVC>(shared_from_this());
    details->transitionController = std::make_shared<ZoomTransitionController>(previewEnd, details);
    details->transitioningDelegate = details->transitionController;
    details->modalPresentationStyle = ui::UIModalPresentationStyle::custom;
    present(details, true);
}

void GalleryBottomExpandVC::openCamera() {
    if (MediaAccess::status(MediaAccessKind::camera) != MediaAccessStatus::authorized) {
        showNoCameraAccess();
        return;
    }
    auto picker = std::make_shared<platform::media::UIImagePickerController>();
    picker->modalPresentationStyle = ui::UIModalPresentationStyle::fullScreen;
    picker->sourceType = platform::media::UIImagePickerController::SourceType::camera;
    picker->delegate = std::static_pointer_cast<GalleryBottomExpandVC>(shared_from_this());
    present(picker, true);
}

void GalleryBottomExpandVC::showNoCameraAccess() {
    showNeedSettingsAmend(localized("media_picker_camera_no_access_title"),
                          localized("media_picker_camera_no_access_subtitle"), *view());
}

void GalleryBottomExpandVC::imagePickerControllerDidFinishPickingMedia(
    platform::media::UIImagePickerController& picker, const platform::media::UIImagePickerMediaInfo& info) {
    const auto& image = info.editedImage ? info.editedImage : info.originalImage;
    if (!image) return;
    handlePickedMedia(picker, *image);
}

void GalleryBottomExpandVC::handlePickedMedia(platform::media::UIImagePickerController& picker,
                                              const ui::UIImage& image) {
    std::weak_ptr<ui::UIViewController> weakPicker = picker.weak_from_this();
    GalleryDataSource::saveImage(
        image, platform::guard(weak_from_this(), [weakPicker](ui::UIViewController& self,
                                                              GalleryDataSource::SaveResult result) {
            // The pick is handed over while the camera is still going away.
            if (const auto shownPicker = weakPicker.lock()) shownPicker->dismiss(true);
            auto& gallery = galleryOf(self);
            if (const auto* error = std::get_if<AssetCreationError>(&result)) {
                gallery.showSaveError(*error);
                return;
            }
            if (gallery.closeBlock) gallery.closeBlock(std::get<std::optional<PhotoAsset>>(result));
        }));
}

void GalleryBottomExpandVC::showSaveError(const AssetCreationError& error) {
    std::string description = "The operation couldn't be completed.";
    try {
        if (error.error) std::rethrow_exception(error.error);
    } catch (const std::exception& thrown) {
        description = thrown.what();
    } catch (...) {
    }
    auto alert = std::make_shared<QZAlertView>(
        localized("error"), description, std::vector<std::string>{localized("ok")}, std::nullopt, [](int) {},
        true);
    showAlert(alert, view().get());
}

void GalleryBottomExpandVC::transitionDidAbort(bool) {
    detailedAsset_.reset();
}

void GalleryBottomExpandVC::transitionWillStart(ZoomAnimator&, bool) {}

void GalleryBottomExpandVC::transitionDidEnd(ZoomAnimator&, bool isShown) {
    if (isShown) detailedAsset_.reset();
}

std::optional<ui::UIImage> GalleryBottomExpandVC::referenceImage(ZoomAnimator&) {
    const auto cell = displayManager_->photoCell(detailedAsset_);
    if (!cell) return std::nullopt;
    return cell->imageView()->image();
}

std::optional<gfx::Rect> GalleryBottomExpandVC::referenceImageFrame(ZoomAnimator&) {
    if (!view()->window()) return gfx::Rect{};
    const auto cell = displayManager_->photoCell(detailedAsset_);
    if (!cell) return std::nullopt;
    return displayManager_->collectionView()->convert(cell->frame(), nullptr);
}

double GalleryBottomExpandVC::referenceCornerRadius(ZoomAnimator&) {
    return kPhotoCornerRadius;
}

void GalleryBottomExpandVC::bottomExpandWillSwitchTo(BottomExpandVC&, Mode mode) {
    if (mode == Mode::hidden && detailedAsset_) dismiss(true);
}

void GalleryBottomExpandVC::bottomExpandLayoutContentIn(BottomExpandVC&,
                                                        const std::shared_ptr<ui::LayoutGuide>& guide) {
    view()->insertSubview(emptyAlbumStackView_, 0);
    // None of these is required: the state must never push the sheet or the grid around (before
    // the sheet's first layout its area has no width at all).
    ui::makeConstraints(*emptyAlbumStackView_, [&guide](ui::ConstraintMaker& make) {
        make.left().greaterThanOrEqualTo(guide).offset(30).priority(999);
        make.right().lessThanOrEqualTo(guide).offset(-30).priority(999);
        make.centerX().equalTo(guide).priority(998);
        make.centerY().equalTo(guide).priority(998);
    });
}

}  // namespace mirevan::MediaPicker
