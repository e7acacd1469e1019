#include <Media/UIImagePickerController.h>

#include <Runtime/DispatchQueue.h>

namespace platform::media {

using gfx::Color;
using gfx::Rect;

namespace {
constexpr double kShutterSide = 66, kBottomBar = 120;
}

UIImagePickerController::UIImagePickerController(std::shared_ptr<Camera> camera)
    : camera_(std::move(camera)) {
    modalPresentationStyle = ui::UIModalPresentationStyle::fullScreen;
}

UIImagePickerController::~UIImagePickerController() {
    if (camera_) {
        camera_->setFrameHandler({});
        camera_->stopRunning();
    }
}

void UIImagePickerController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(Color::black());
    feed_->setContentsGravity(ui::ContentsGravity::resizeAspectFill);
    feed_->setMasksToBounds(true);
    view()->layer().addSublayer(feed_);

    shutter_ = std::make_shared<ui::UIButton>(Rect{0, 0, kShutterSide, kShutterSide});
    shutter_->setBackgroundColor(Color::white());
    shutter_->layer().setCornerRadius(kShutterSide / 2);
    shutter_->layer().setBorderColor(Color::rgb(0.6, 0.6, 0.6, 1));
    shutter_->layer().setBorderWidth(4);
    shutter_->setAccessibilityIdentifier(kShutterIdentifier);
    shutter_->addTarget(ui::UIControlEvents::touchUpInside,
                        guard(weak_from_this(), [](ui::UIViewController& self, ui::UIControl&) {
                            static_cast<UIImagePickerController&>(self).takePicture();
                        }));
    view()->addSubview(shutter_);

    cancel_ = std::make_shared<ui::UIButton>(Rect{0, 0, 80, 44});
    cancel_->setTitle("Cancel");
    cancel_->setTitleColor(Color::white());
    cancel_->setAccessibilityIdentifier(kCancelIdentifier);
    cancel_->addTarget(ui::UIControlEvents::touchUpInside,
                       guard(weak_from_this(), [](ui::UIViewController& self, ui::UIControl&) {
                           static_cast<UIImagePickerController&>(self).cancel();
                       }));
    view()->addSubview(cancel_);
}

void UIImagePickerController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    const Rect safe = view()->safeAreaFrame();
    const double width = safe.size.width;
    // The picture keeps the camera's 4:3 (portrait: 3 wide, 4 high), under the top of the safe area.
    feed_->setFrame({safe.minX(), safe.minY(), width, width * 4 / 3});
    const double barTop = safe.maxY() - kBottomBar;
    shutter_->setFrame({safe.minX() + (width - kShutterSide) / 2, barTop + (kBottomBar - kShutterSide) / 2,
                        kShutterSide, kShutterSide});
    cancel_->setFrame({safe.minX() + 16, barTop + (kBottomBar - 44) / 2, 80, 44});
}

void UIImagePickerController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (!camera_) return;
    camera_->setFrameHandler([weak = weak_from_this()](const gfx::Image& frame) {
        DispatchQueue::main()->async(weak, [frame](ui::UIViewController& self) {
            static_cast<UIImagePickerController&>(self).feed_->setContents(frame);
        });
    });
    try {
        camera_->startRunning();
    } catch (const CameraError&) {
        // No picture to show: the frame stays black and the shutter takes nothing.
    }
}

void UIImagePickerController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    if (!camera_) return;
    camera_->setFrameHandler({});
    camera_->stopRunning();
}

void UIImagePickerController::takePicture() {
    auto frame = camera_ ? camera_->currentFrame() : std::nullopt;
    auto listener = delegate.lock();
    if (!frame || !listener) return;
    listener->imagePickerControllerDidFinishPickingMedia(*this,
                                                         {ui::UIImage(std::move(*frame)), std::nullopt});
}

void UIImagePickerController::cancel() {
    if (auto listener = delegate.lock())
        listener->imagePickerControllerDidCancel(*this);
    else
        dismiss(true);
}

}  // namespace platform::media
