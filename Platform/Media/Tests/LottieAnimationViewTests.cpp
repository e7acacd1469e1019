#include <Media/LottieAnimationView.h>

#include <UI/Kit/UIWindow.h>

#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::media;

namespace {

// The logo shown as the launch screen shows it: a fixed box in a window, played on the manual clock.
class LottieAnimationViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_shared<ui::UIWindow>(surface);
        window->setBackgroundColor(gfx::Color::black());
        logo = std::make_shared<LottieAnimationView>("mirevan_logo_anim", Bundle(MIREVAN_MEDIA_FIXTURES, {}),
                                                     gfx::Rect{7.5, 211, 375, 207.6});
        window->addSubview(logo);
        window->layoutAndDisplay();
    }
    gfx::Color centre() {
        window->layoutAndDisplay();
        return surface.render().pixel(int(195 * 3), int((211 + 103.8) * 3));
    }

    ManualClockScope clock;
    ui::Window surface;
    std::shared_ptr<ui::UIWindow> window;
    std::shared_ptr<LottieAnimationView> logo;
};

TEST_F(LottieAnimationViewTest, PlaysOnceOnTheClockAndCompletesOnce) {
    ASSERT_NE(logo->animation(), nullptr);
    EXPECT_LT(centre().r, 0.1) << "the first frame shows before it plays: no mark yet";

    std::vector<bool> completions;
    logo->play([&](bool finished) { completions.push_back(finished); });
    EXPECT_TRUE(logo->isAnimationPlaying());
    clock->advance(0.75);
    EXPECT_NEAR(logo->currentProgress(), 0.5, 0.02);
    EXPECT_TRUE(completions.empty());

    clock->advance(0.8);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_FALSE(logo->isAnimationPlaying());
    EXPECT_EQ(logo->currentProgress(), 1);
    EXPECT_GT(centre().r, 0.9) << "the last frame stays: the gold mark";

    // It does not loop.
    clock->advance(3);
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_EQ(logo->currentProgress(), 1);
}

TEST_F(LottieAnimationViewTest, AnInterruptedPlayCompletesUnfinished) {
    std::vector<bool> completions;
    logo->play([&](bool finished) { completions.push_back(finished); });
    clock->advance(0.3);
    logo->stop();
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_EQ(logo->currentProgress(), 0);

    // A play replaced by another, and one whose view goes away: each hears false once.
    logo->play([&](bool finished) { completions.push_back(finished); });
    logo->play([&](bool finished) { completions.push_back(finished); });
    logo->removeFromSuperview();
    logo.reset();
    clock->advance(2);
    EXPECT_EQ(completions, (std::vector<bool>{false, false, false}));
}

TEST_F(LottieAnimationViewTest, LoopsAndReversesWhenAsked) {
    logo->loopMode = LottieLoopMode::loop;
    int completions = 0;
    logo->play([&](bool) { ++completions; });
    clock->advance(1.5 + 0.375);
    EXPECT_NEAR(logo->currentProgress(), 0.25, 0.02);
    EXPECT_TRUE(logo->isAnimationPlaying());

    logo->play(0, 1, LottieLoopMode::autoReverse);
    clock->advance(1.5 + 0.375);
    EXPECT_NEAR(logo->currentProgress(), 0.75, 0.02) << "on its way back";
    EXPECT_EQ(completions, 1) << "the looping play was replaced";
}

}  // namespace
