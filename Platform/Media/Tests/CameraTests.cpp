#include <Media/Camera.h>
#include <Media/MediaAccess.h>

#include <Core/FileManager.h>
#include <CoreTesting/TemporaryHome.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include <atomic>

using namespace platform;
using namespace platform::media;

TEST(CameraTests, TheTestPatternMovesOnTheClockWhileRunning) {
    TemporaryHome home;
    ManualClockScope clock;
    auto camera = Camera::makeDefault();  // no pictures in the sandbox: the pattern
    std::atomic<int> frames{0};
    camera->setFrameHandler([&](const gfx::Image& frame) {
        EXPECT_EQ(frame.pixelWidth(), 640);
        EXPECT_EQ(frame.pixelHeight(), 480);
        ++frames;
    });
    EXPECT_FALSE(camera->currentFrame());
    camera->startRunning();
    const auto first = *camera->currentFrame();
    clock->advance(1);
    EXPECT_NEAR(frames.load(), 30, 1);
    EXPECT_NE(camera->currentFrame()->pixel(0, 0).rgba8(), first.pixel(0, 0).rgba8());  // a quarter turn on

    camera->stopRunning();
    const int stopped = frames;
    clock->advance(1);
    EXPECT_EQ(frames.load(), stopped);
    EXPECT_FALSE(camera->currentFrame());
}

TEST(CameraTests, AFolderFeedsItsPicturesAndAMissingSourceFails) {
    TemporaryHome home;
    ManualClockScope clock;
    auto& files = FileManager::defaultManager();
    const auto folder = files.path(SearchPathDirectory::library) / "Camera";
    files.createDirectory(folder);
    gfx::Image red(64, 48), blue(64, 48);
    red.fill(gfx::Color::rgb255(255, 0, 0));
    blue.fill(gfx::Color::rgb255(0, 0, 255));
    red.writePNG(folder / "a.png");
    blue.writePNG(folder / "b.png");
    auto camera = Camera::makeDefault();
    camera->startRunning();
    EXPECT_EQ(camera->currentFrame()->pixelWidth(), 640);
    EXPECT_EQ(camera->currentFrame()->pixel(320, 240).rgba8(), 0xFF0000FFu);
    clock->advance(1.1);
    EXPECT_EQ(camera->currentFrame()->pixel(320, 240).rgba8(), 0x0000FFFFu);

    EXPECT_THROW(Camera::make(Camera::Unavailable{})->startRunning(), CameraError);
    EXPECT_THROW(Camera::make(Camera::Folder{folder / "empty"})->startRunning(), CameraError);
}

TEST(CameraTests, AccessChoicesAreAskedOnceAndKept) {
    TemporaryHome home;
    std::vector<MediaAccessKind> asked;
    MediaAccess::setPrompt([&](MediaAccessKind kind, std::function<void(bool)> answer) {
        asked.push_back(kind);
        answer(kind == MediaAccessKind::camera);
    });
    std::vector<MediaAccessStatus> answers;
    auto record = [&](MediaAccessStatus status) { answers.push_back(status); };
    MediaAccess::request(MediaAccessKind::camera, record);
    MediaAccess::request(MediaAccessKind::photoLibrary, record);
    MediaAccess::request(MediaAccessKind::camera, record);  // decided: no second prompt
    EXPECT_EQ(asked, (std::vector<MediaAccessKind>{MediaAccessKind::camera, MediaAccessKind::photoLibrary}));
    EXPECT_EQ(answers,
              (std::vector<MediaAccessStatus>{MediaAccessStatus::authorized, MediaAccessStatus::denied,
                                              MediaAccessStatus::authorized}));
    EXPECT_EQ(MediaAccess::status(MediaAccessKind::photoLibrary), MediaAccessStatus::denied);

    MediaAccess::reset();
    MediaAccess::setPresetAnswer(true);  // a preset answer wins over the prompt
    MediaAccess::request(MediaAccessKind::photoLibrary, record);
    EXPECT_EQ(answers.back(), MediaAccessStatus::authorized);
    EXPECT_EQ(asked.size(), 2u);
    MediaAccess::setPresetAnswer(std::nullopt);
    MediaAccess::setPrompt(nullptr);
}
