#include <Mirevan/GeneralEntities/GeneralViews/VideoPlayerUIView.h>
#include <Mirevan/GeneralEntities/GeneralViews/VideoPlayerView.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/UIApplication.h>
#include <UI/Kit/UIWindow.h>
#include <UI/TestDriver.h>
#include <UI/UI.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace {

using namespace mirevan;
namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace media = platform::media;

// Platform/Media's test clip: 20 frames at 10 a second, frame i a flat grey of 8 + 12 i.
const auto kVideoPattern = platform::URL::fileURL(std::filesystem::path(MIREVAN_MEDIA_CLIPS) / "pattern.mp4");

int videoPatternFrame(const gfx::Color& colour) {
    if (std::abs(colour.r - colour.g) > 0.05) return -1;  // not a grey: the still or nothing
    return int(std::lround((colour.r * 255 - 8) / 12));
}

bool settleVideo(const std::function<bool()>& done) {
    return platform::RunLoop::main()->runUntil(done, 10.0);
}

ui::UIImage redStill() {
    gfx::Image image(20, 20);
    image.fill(gfx::Color::rgb(1, 0, 0));
    return ui::UIImage(image);
}

bool nearColour(const gfx::Color& a, const gfx::Color& b) {
    return std::abs(a.r - b.r) <= 0.03 && std::abs(a.g - b.g) <= 0.03 && std::abs(a.b - b.b) <= 0.03;
}

// The view in a 390 × 844 window on the manual clock, read back from renders.
class VideoPlayerViewTests : public ::testing::Test {
protected:
    void host(ui::AnyView view) {
        host_ = std::make_unique<ui::ViewHost>(window_, std::move(view));
        driver_ = std::make_unique<ui::TestDriver>(*host_);
        driver_->settle();
    }
    ui::TestDriver& driver() { return *driver_; }
    gfx::Color pixel(ui::Point p) {
        const gfx::Image image = window_.render();
        return image.pixel(int(p.x * image.scale()), int(p.y * image.scale()));
    }
    void TearDown() override {
        driver_.reset();
        host_.reset();
    }
    int shownFrame() { return videoPatternFrame(pixel({195, 422})); }
    bool advanceTo(double seconds, int frame) {
        clock_->advance(seconds);
        return settleVideo([&] {
            driver().settle();
            return shownFrame() == frame;
        });
    }

    platform::ManualClockScope clock_;
    ui::Window window_;
    std::unique_ptr<ui::ViewHost> host_;
    std::unique_ptr<ui::TestDriver> driver_;
};

TEST_F(VideoPlayerViewTests, PlaysOnlyWhileOnScreenInAnActiveApplicationAndGoesOnWhereItStopped) {
    ui::UIApplication::shared().becomeActive();
    std::vector<double> progress;
    host(ui::AnyView(VideoPlayerView{VideoPlayerView::PlayerState::playing,
                                     {kVideoPattern, redStill()},
                                     false,
                                     media::ActionAtItemEnd::pause,
                                     [&](double value) { progress.push_back(value); }}));
    ASSERT_TRUE(advanceTo(0, 0));
    ASSERT_TRUE(advanceTo(0.55, 5));

    ui::UIApplication::shared().resignActive();
    driver().settle();
    clock_->advance(1);
    platform::RunLoop::main()->runUntil([] { return false; }, 0.05);
    driver().settle();
    EXPECT_EQ(shownFrame(), 5) << "paused while the application is inactive";

    ui::UIApplication::shared().becomeActive();
    ASSERT_TRUE(advanceTo(0.3, 8));
    ASSERT_FALSE(progress.empty());
    EXPECT_NEAR(progress.back(), 0.425, 0.026) << "within one 0.05 s tick of 0.85 s of a 2 s clip";
    ASSERT_TRUE(advanceTo(5, 19)) << "the end action pause keeps the last picture";
}

TEST_F(VideoPlayerViewTests, AStoppedPlayerShowsItsStillOverItsWholeFrameInsideTheSafeArea) {
    ui::UIApplication::shared().becomeActive();
    host(ui::AnyView(VideoPlayerView{VideoPlayerView::PlayerState::stopped,
                                     {kVideoPattern, redStill()},
                                     true,
                                     media::ActionAtItemEnd::advance,
                                     {}}));
    clock_->advance(0.5);
    driver().settle();
    for (const ui::Point p : {ui::Point{2, 50}, ui::Point{195, 422}, ui::Point{388, 806}})
        EXPECT_TRUE(nearColour(pixel(p), gfx::Color::rgb(1, 0, 0))) << p.x << "," << p.y;
}

TEST(VideoPlayerUIViewTests, TheSameFileResumesAnotherStartsAfreshAndStopForgetsTheLoop) {
    platform::ManualClockScope clock;
    auto view = std::make_shared<VideoPlayerUIView>(gfx::Rect{0, 0, 160, 120});
    view->setContentMode(ui::UIViewContentMode::scaleAspectFill);
    view->layoutIfNeeded();
    EXPECT_EQ(view->playerLayer().videoGravity(), media::VideoGravity::resizeAspectFill);
    EXPECT_EQ(view->staticImageLayer().contentsGravity(), ui::ContentsGravity::resizeAspectFill);
    EXPECT_TRUE(view->staticImageLayer().isHidden());
    EXPECT_EQ(view->layer().sublayers().front().get(), &view->staticImageLayer()) << "the still lies below";
    EXPECT_EQ(view->playerLayer().frame(), (gfx::Rect{0, 0, 160, 120}));

    view->play(kVideoPattern, true);
    ASSERT_TRUE(settleVideo(
        [&] { return view->player()->timeControlStatus() == media::TimeControlStatus::playing; }));
    ASSERT_NE(view->looper(), nullptr);
    clock->advance(0.4);
    view->pause();
    const auto first = view->player()->currentItem();
    view->play(kVideoPattern, true);
    EXPECT_EQ(view->player()->currentItem(), first);
    EXPECT_NEAR(view->player()->currentTime(), 0.4, 1e-9);

    view->stop();
    EXPECT_TRUE(view->player()->items().empty());
    EXPECT_EQ(view->looper(), nullptr);
    view->play(kVideoPattern, false);
    EXPECT_NE(view->player()->currentItem(), first);
    EXPECT_EQ(view->player()->currentTime(), 0);
    EXPECT_EQ(view->looper(), nullptr);
}

TEST(VideoPlayerUIViewTests, OnlyTheFirstProgressCallbackIsInstalledUntilItIsCleared) {
    platform::ManualClockScope clock;
    auto view = std::make_shared<VideoPlayerUIView>(gfx::Rect{0, 0, 160, 120});
    std::vector<double> first, second;
    view->setOnProgressChanged([&](double value) { first.push_back(value); });
    view->setOnProgressChanged([&](double value) { second.push_back(value); });
    view->play(kVideoPattern, false);
    ASSERT_TRUE(settleVideo(
        [&] { return view->player()->timeControlStatus() == media::TimeControlStatus::playing; }));
    clock->advance(0.5);
    ASSERT_TRUE(settleVideo([&] { return !first.empty(); }));
    EXPECT_TRUE(second.empty());
    EXPECT_NEAR(first.back(), 0.25, 1e-9);

    view->setOnProgressChanged({});
    const auto heard = first.size();
    clock->advance(0.5);
    platform::RunLoop::main()->runUntil([] { return false; }, 0.05);
    EXPECT_EQ(first.size(), heard);
}

TEST(VideoPlayerUIViewTests, TheStillShowsUntilTheFirstPictureIsDrawnOverIt) {
    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{160, 120}, 1, {}}};
    auto window = std::make_shared<ui::UIWindow>(surface);
    auto view = std::make_shared<VideoPlayerUIView>(gfx::Rect{0, 0, 160, 120});
    view->setContentMode(ui::UIViewContentMode::scaleAspectFill);
    view->setStaticImage(redStill());
    window->addSubview(view);
    window->layoutAndDisplay();
    const auto centre = [&] {
        window->layoutAndDisplay();
        return surface.render().pixel(80, 60);
    };
    EXPECT_TRUE(nearColour(centre(), gfx::Color::rgb(1, 0, 0)));
    view->play(kVideoPattern, false);
    ASSERT_TRUE(settleVideo([&] { return videoPatternFrame(centre()) == 0; }));
    view->stop();
    EXPECT_TRUE(nearColour(centre(), gfx::Color::rgb(1, 0, 0))) << "after stop the still shows again";
}

}  // namespace
