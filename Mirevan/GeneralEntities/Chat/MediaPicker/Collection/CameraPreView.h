#pragma once

#include <Media/Camera.h>
#include <Runtime/DispatchQueue.h>
#include <UI/Kit/UIControls.h>

#include <memory>

namespace mirevan::MediaPicker {

// The picker's small live camera tile: a grey pill (a circle when square) with a camera icon over
// what the camera sees. Owners start and stop it; it also stops its camera when it leaves its
// window and when it goes, so a tile scrolled away or released never keeps the camera running.
// Handles no touches. Main thread.
class CameraPreView : public platform::ui::UIView {
public:
    // The cell protocol's model: the preview shows no data.
    struct CameraPreviewDummyModel {
        friend bool operator==(const CameraPreviewDummyModel&, const CameraPreviewDummyModel&) {
            return true;
        }
    };

    // `camera` null: there is no camera device.
    explicit CameraPreView(platform::gfx::Rect frame, std::shared_ptr<platform::media::Camera> camera =
                                                          platform::media::Camera::makeDefault());
    ~CameraPreView() override;

    // On the session queue: starts the capture when it is not running, then shows the picture.
    void startPreview();
    // On the session queue: stops the capture when it runs, then hides the picture.
    void stopPreview();

    void layoutSubviews() override;
    void didMoveToWindow() override;

    const std::shared_ptr<platform::ui::CALayer>& captureLayer() const { return captureLayer_; }
    const std::shared_ptr<platform::DispatchQueue>& sessionQueue() const { return sessionQueue_; }
    const std::shared_ptr<platform::ui::UIImageView>& iconView() const { return iconView_; }

private:
    struct Session;

    void prepareSession();
    void setUpView();
    void showFrame(const platform::gfx::Image& frame);

    std::shared_ptr<Session> session_;
    std::shared_ptr<platform::DispatchQueue> sessionQueue_;
    std::shared_ptr<platform::ui::CALayer> captureLayer_;
    std::shared_ptr<platform::ui::UIImageView> iconView_;
    bool wasInWindow_ = false;
    bool receivesFrames_ = false;
};

}  // namespace mirevan::MediaPicker
