#pragma once

#include <Media/Camera.h>

#include <UI/Kit/Controllers/UIViewController.h>
#include <UI/Kit/UIControls.h>

#include <memory>
#include <optional>

namespace platform::media {

// What the picker hands back.
struct UIImagePickerMediaInfo {
    std::optional<ui::UIImage> originalImage;
    std::optional<ui::UIImage> editedImage;
};

// The system camera as a full-screen modal: the camera's picture in a 4:3 frame, a round shutter
// at the bottom and "Cancel" beside it. The camera runs while the picker is on screen. The shutter
// hands the frame showing to the delegate; the picker never dismisses itself after a shot.
class UIImagePickerController : public ui::UIViewController {
public:
    enum class SourceType { camera };
    static constexpr const char* kShutterIdentifier = "camera-picker-shutter";
    static constexpr const char* kCancelIdentifier = "camera-picker-cancel";

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void imagePickerControllerDidFinishPickingMedia(UIImagePickerController& picker,
                                                                const UIImagePickerMediaInfo& info) = 0;
        // By default the picker goes.
        virtual void imagePickerControllerDidCancel(UIImagePickerController& picker) { picker.dismiss(true); }
    };

    explicit UIImagePickerController(std::shared_ptr<Camera> camera = Camera::makeDefault());
    ~UIImagePickerController() override;

    SourceType sourceType = SourceType::camera;
    std::weak_ptr<Delegate> delegate;

    const std::shared_ptr<Camera>& camera() const { return camera_; }
    const std::shared_ptr<ui::CALayer>& feedLayer() const { return feed_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    ui::UIStatusBarStyle preferredStatusBarStyle() const override {
        return ui::UIStatusBarStyle::lightContent;
    }

private:
    void takePicture();
    void cancel();

    std::shared_ptr<Camera> camera_;
    std::shared_ptr<ui::CALayer> feed_ = std::make_shared<ui::CALayer>();
    std::shared_ptr<ui::UIButton> shutter_;
    std::shared_ptr<ui::UIButton> cancel_;
};

}  // namespace platform::media
