#pragma once

#include <Mirevan/GeneralEntities/Chat/MediaPicker/DetailsTransition/DetailContentProviders.h>
#include <Mirevan/GeneralEntities/Chat/MediaPicker/DetailsTransition/ZoomTransitionController.h>
#include <Mirevan/GeneralEntities/Chat/SendContentButton.h>
#include <Mirevan/GeneralEntities/GeneralViews/BaseViewController/BaseViewController.h>
#include <Mirevan/GeneralEntities/GeneralViews/BlurredCloseButton.h>

#include <Reactive/Disposable.h>
#include <UI/Kit/Layout/UIStackView.h>

#include <functional>
#include <memory>

namespace mirevan::MediaPicker {

// One picture full screen on black with a close button and, once the picture has come, a send
// button, a share button or both. It never closes itself: close, send and the start of a drag go to
// the owner through `closeBlock`, which dismisses it (with the zoom when `transitionController` is
// set). Main thread.
class DetailsVC : public BaseViewController, public MediaPickerZoomAnimatorDelegate {
public:
    struct Mode {
        int rawValue = 0;
        static constexpr int send = 1;
        static constexpr int share = 2;
        bool contains(int option) const { return (rawValue & option) == option; }
        friend bool operator==(const Mode&, const Mode&) = default;
    };

    DetailsVC(Mode mode, std::shared_ptr<MediaPickerDetailContentProvider> contentProvider);
    ~DetailsVC() override;

    // Set by the presenting screen; kept here while the screen is shown.
    std::shared_ptr<ZoomTransitionController> transitionController;
    // True: send this picture; false: close.
    std::function<void(bool sending)> closeBlock;

    Mode mode() const { return mode_; }
    bool prefersStatusBarHidden() const override { return true; }

    void close(bool sending);
    // Shares the picture on view; nothing before it has come.
    void shareImage();
    void handlePan(platform::ui::UIPanGestureRecognizer& recognizer);

    const std::shared_ptr<platform::ui::UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<BlurredCloseButton>& closeButton();
    const std::shared_ptr<Chat::SendContentButton>& sendButton();
    const std::shared_ptr<platform::ui::UIView>& shareButton();

    void viewDidLoad() override;

    void transitionDidAbort(bool isDestination) override;
    void transitionWillStart(ZoomAnimator& animator, bool isDestination) override;
    void transitionDidEnd(ZoomAnimator& animator, bool isShown) override;
    std::optional<platform::ui::UIImage> referenceImage(ZoomAnimator& animator) override;
    // The part of the image view the picture covers; the zero rectangle before it has come.
    std::optional<platform::gfx::Rect> referenceImageFrame(ZoomAnimator& animator) override;
    double referenceCornerRadius(ZoomAnimator& animator) override;

private:
    void setupViews();
    void show(platform::ui::UIImage image);

    const Mode mode_;
    const std::shared_ptr<MediaPickerDetailContentProvider> contentProvider_;
    platform::DisposablePtr imageObserver_;
    std::shared_ptr<platform::ui::UIImageView> imageView_;
    std::shared_ptr<BlurredCloseButton> closeButton_;
    std::shared_ptr<Chat::SendContentButton> sendButton_;
    std::shared_ptr<platform::ui::UIView> shareButton_;
    std::shared_ptr<platform::ui::UIStackView> buttonsStack_;
    std::shared_ptr<platform::ui::UIPanGestureRecognizer> pan_;
};

}  // namespace mirevan::MediaPicker
