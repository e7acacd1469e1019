#include <Mirevan/GeneralEntities/Chat/MediaPicker/Collection/CameraPreView.h>

#include <CoreTesting/TemporaryHome.h>
#include <LoggerTesting/RecordingLogHandler.h>
#include <Media/MediaAccess.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/UIWindow.h>
#include <UI/UI.h>

#include <gtest/gtest.h>

using mirevan::MediaPicker::CameraPreView;
using platform::media::Camera;

namespace {

struct CameraPreViewScene {
    platform::TemporaryHome home;
    platform::ManualClockScope clock;
    platform::ui::Window surface;
    std::shared_ptr<platform::ui::UIWindow> window = [this] {
        auto made = std::make_shared<platform::ui::UIWindow>(surface);
        made->setRootView(std::make_shared<platform::ui::UIView>());
        return made;
    }();
    std::shared_ptr<Camera> camera = Camera::make(Camera::TestPattern{});

    std::shared_ptr<CameraPreView> preview(platform::gfx::Rect frame = {20, 100, 80, 80}) {
        auto made = std::make_shared<CameraPreView>(frame, camera);
        window->rootView()->addSubview(made);
        return made;
    }
    // Lets the session queue, then the main queue, do what they were asked.
    static void settle(CameraPreView& preview) {
        preview.sessionQueue()->sync([] {});
        platform::RunLoop::main()->runUntilIdle();
    }
};

}  // namespace

TEST(CameraPreViewTests, StartsOnceShowsTheCamerasFramesAndHidesThemWhenStopped) {
    CameraPreViewScene s;
    auto preview = s.preview();
    CameraPreViewScene::settle(*preview);
    EXPECT_TRUE(preview->captureLayer()->isHidden()) << "grey with the icon until started";
    ASSERT_TRUE(preview->iconView()->image()) << "the camera icon ships in the bundle";

    preview->startPreview();
    preview->startPreview();
    CameraPreViewScene::settle(*preview);
    EXPECT_TRUE(s.camera->isRunning());
    EXPECT_FALSE(preview->captureLayer()->isHidden());
    s.clock->advance(0.1);
    s.camera->queue()->sync([] {});
    platform::RunLoop::main()->runUntilIdle();
    ASSERT_TRUE(preview->captureLayer()->contents());
    EXPECT_EQ(preview->captureLayer()->contents()->pixelWidth(), Camera::kWidth);
    // The icon stays above the picture.
    EXPECT_EQ(preview->subviews().back(), preview->iconView());

    preview->stopPreview();
    CameraPreViewScene::settle(*preview);
    EXPECT_FALSE(s.camera->isRunning());
    EXPECT_TRUE(preview->captureLayer()->isHidden());
    EXPECT_FALSE(preview->captureLayer()->contents());
}

TEST(CameraPreViewTests, TheCameraStopsWhenItsViewLeavesTheWindowOrGoes) {
    struct Case {
        const char* name;
        std::function<void(std::shared_ptr<CameraPreView>&)> leave;
    };
    const Case cases[] = {
        {"removed from its window", [](auto& preview) { preview->removeFromSuperview(); }},
        {"released",
         [](auto& preview) {
             preview->removeFromSuperview();
             preview.reset();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CameraPreViewScene s;
        auto preview = s.preview();
        preview->startPreview();
        CameraPreViewScene::settle(*preview);
        ASSERT_TRUE(s.camera->isRunning());
        auto queue = preview->sessionQueue();
        c.leave(preview);
        queue->sync([] {});
        EXPECT_FALSE(s.camera->isRunning());
    }
}

TEST(CameraPreViewTests, ARoundedTileWhateverItsShape) {
    CameraPreViewScene s;
    for (const auto frame : {platform::gfx::Rect{0, 0, 80, 80}, platform::gfx::Rect{0, 0, 120, 80}}) {
        auto preview = s.preview(frame);
        s.window->layoutAndDisplay();
        EXPECT_DOUBLE_EQ(preview->layer().cornerRadius(), 40);
        EXPECT_EQ(preview->captureLayer()->frame(), (platform::gfx::Rect{{0, 0}, frame.size}));
        EXPECT_EQ(preview->iconView()->frame().center(), (platform::gfx::Point{frame.size.width / 2, 40}));
        EXPECT_EQ(preview->iconView()->frame().size, (platform::gfx::Size{18, 16}));
    }
}

TEST(CameraPreViewTests, DeniedCameraAccessLogsOnceAndLeavesTheTileGrey) {
    CameraPreViewScene s;
    platform::media::MediaAccess::setPresetAnswer(false);
    platform::media::MediaAccess::request(platform::media::MediaAccessKind::camera, [](auto) {});
    platform::media::MediaAccess::setPresetAnswer(std::nullopt);
    mirevan::testing::ScopedLogRecording recording;

    auto preview = s.preview();
    preview->startPreview();
    CameraPreViewScene::settle(*preview);
    s.clock->advance(0.1);
    platform::RunLoop::main()->runUntilIdle();

    EXPECT_EQ(recording->lines(),
              std::vector<std::string>{"Failed to prepare AVCaptureSession: camera access is denied"});
    EXPECT_EQ(recording->entries().front().category, mirevan::LogCategoryFlag::chat);
    EXPECT_FALSE(s.camera->isRunning());
    EXPECT_FALSE(preview->captureLayer()->contents());
}
