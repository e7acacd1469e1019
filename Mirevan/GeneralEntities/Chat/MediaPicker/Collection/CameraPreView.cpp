#include <Mirevan/GeneralEntities/Chat/MediaPicker/Collection/CameraPreView.h>

#include <CommonAssets/Bundle+CommonAssets.h>
#include <Logger/Logger.h>
#include <Media/MediaAccess.h>
#include <UI/Kit/Layout/ConstraintMaker.h>

namespace mirevan::MediaPicker {

using platform::media::Camera;

// The capture state, touched only on the session queue; the queue's blocks hold it, never the view.
struct CameraPreView::Session {
    // None: no device, or its input could not be made.
    std::shared_ptr<Camera> input;
    bool running = false;

    bool start() {
        if (running) return false;
        running = true;
        if (input) {
            try {
                input->startRunning();
            } catch (const platform::media::CameraError&) {
                // A device that gives no picture: the tile stays grey, as with no device.
            }
        }
        return true;
    }
    bool stop() {
        if (!running) return false;
        running = false;
        if (input) input->stopRunning();
        return true;
    }
};

CameraPreView::CameraPreView(platform::gfx::Rect frame, std::shared_ptr<Camera> camera)
    : UIView(frame),
      session_(std::make_shared<Session>()),
      sessionQueue_(std::make_shared<platform::DispatchQueue>("camera.preview.session.queue")),
      captureLayer_(std::make_shared<platform::ui::CALayer>()) {
    session_->input = std::move(camera);
    prepareSession();
    setUpView();
}

CameraPreView::~CameraPreView() {
    if (session_->input) session_->input->setFrameHandler({});
    // Runs before the queue goes (a serial queue runs what it holds when destroyed).
    sessionQueue_->async([session = session_] { session->stop(); });
}

void CameraPreView::prepareSession() {
    if (!session_->input) return;
    if (platform::media::MediaAccess::status(platform::media::MediaAccessKind::camera) ==
        platform::media::MediaAccessStatus::denied) {
        LogInfo("Failed to prepare AVCaptureSession: camera access is denied", LogCategoryFlag::chat);
        session_->input.reset();
        return;
    }
    captureLayer_->setContentsGravity(platform::ui::ContentsGravity::resizeAspectFill);
}

void CameraPreView::setUpView() {
    captureLayer_->setHidden(true);
    layer().addSublayer(captureLayer_);
    layer().setMasksToBounds(true);
    setBackgroundColor(platform::gfx::Color::hex(0xE7E7E7));
    iconView_ = std::make_shared<platform::ui::UIImageView>(
        platform::ui::UIImage::named("chat-input_bar-photo-camera", commonAssets()));
    iconView_->setContentMode(platform::ui::UIViewContentMode::scaleAspectFit);
    addSubview(iconView_);
    platform::ui::makeConstraints(*iconView_, [](platform::ui::ConstraintMaker& make) {
        make.width().equalTo(18);
        make.height().equalTo(16);
        make.center().equalToSuperview();
    });
    isUserInteractionEnabled = false;
}

void CameraPreView::startPreview() {
    // Frames come on the camera's queue; only the main queue touches the layer. Installed here, as
    // the view is not yet owned while it is constructed.
    if (session_->input && !receivesFrames_) {
        receivesFrames_ = true;
        session_->input->setFrameHandler([weak = weak_from_this()](const platform::gfx::Image& frame) {
            platform::DispatchQueue::main()->async(weak, [frame](platform::ui::UIView& view) {
                static_cast<CameraPreView&>(view).showFrame(frame);
            });
        });
    }
    sessionQueue_->async([session = session_, weak = weak_from_this()] {
        if (!session->start()) return;
        platform::DispatchQueue::main()->async(weak, [](platform::ui::UIView& view) {
            static_cast<CameraPreView&>(view).captureLayer_->setHidden(false);
        });
    });
}

void CameraPreView::stopPreview() {
    sessionQueue_->async([session = session_, weak = weak_from_this()] {
        if (!session->stop()) return;
        platform::DispatchQueue::main()->async(weak, [](platform::ui::UIView& view) {
            auto& preview = static_cast<CameraPreView&>(view);
            preview.captureLayer_->setHidden(true);
            preview.captureLayer_->setContents(std::nullopt);
        });
    });
}

void CameraPreView::showFrame(const platform::gfx::Image& frame) {
    captureLayer_->setContents(frame);
}

void CameraPreView::layoutSubviews() {
    UIView::layoutSubviews();
    captureLayer_->setFrame(layer().bounds());
    layer().setCornerRadius(bounds().size.height / 2);
}

void CameraPreView::didMoveToWindow() {
    UIView::didMoveToWindow();
    if (wasInWindow_ && !window()) stopPreview();
    wasInWindow_ = window() != nullptr;
}

}  // namespace mirevan::MediaPicker
