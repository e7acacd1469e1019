#include <MirevanUIKit/Geometry.h>
#include <MirevanUIKit/TransitionAnimation.h>

#include <Reactive/ObservableObject.h>
#include <Reactive/Published.h>
#include <Runtime/ManualClock.h>
#include <UI/TestDriver.h>
#include <UI/UI.h>

#include <gtest/gtest.h>

using namespace mirevan;
namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

// A black 100-point square in the middle of the window's safe area (its top edge at y 378.5).
ui::AnyView square() {
    return ui::Rectangle().fill(gfx::Color::black()) | ui::frame(100, 100);
}

bool isDark(const gfx::Image& image, double x, double y) {
    return image.pixel(int(x * 3), int(y * 3)).r < 0.5;
}

struct Switchable : platform::ObservableObject {
    platform::Published<bool> active{this, false};
};

struct ActivatedSquare {
    ui::ObservedObject<Switchable> model;
    TransitionAnimationConfig config;
    ui::AnyView body() const { return square() | transitionAnimation(config, model->active.value()); }
};

class TransitionAnimationTests : public ::testing::Test {
protected:
    platform::ManualClockScope clock;
    ui::Window window;
};

// The popup card's entrance: opaque within 0.3 s while it rises 35 points over 0.6 s.
const TransitionAnimationConfig kFadeAndRise = TransitionAnimationConfig::opacity(0, 1, snappyEaseOut(0.3))
                                                   .withOffset({0, 35}, {0, 0}, snappyEaseOut(0.6));

TEST_F(TransitionAnimationTests, StepsIssuedTogetherKeepTheirOwnTiming) {
    ui::ViewHost host(window, square() | transitionAnimation(kFadeAndRise));
    ui::TestDriver driver(host);
    driver.settle();
    auto image = window.render();
    EXPECT_FALSE(isDark(image, 195, 428));  // the initial look: transparent
    driver.advance(0.3);
    image = window.render();
    EXPECT_TRUE(isDark(image, 195, 428));   // opaque already
    EXPECT_FALSE(isDark(image, 195, 380));  // still below its place
    driver.advance(0.35);
    image = window.render();
    EXPECT_TRUE(isDark(image, 195, 380));
    EXPECT_FALSE(isDark(image, 195, 377));
}

TEST_F(TransitionAnimationTests, AnInactiveScriptHoldsItsInitialLookUntilTheFlagTurnsTrue) {
    auto model = std::make_shared<Switchable>();
    ui::ViewHost host(window, ActivatedSquare{model, TransitionAnimationConfig::fadeIn()});
    ui::TestDriver driver(host);
    driver.advance(2);
    EXPECT_FALSE(isDark(window.render(), 195, 428));
    model->active = true;
    driver.advance(2);
    EXPECT_TRUE(isDark(window.render(), 195, 428));
}

TEST_F(TransitionAnimationTests, BuildingLeavesTheReceiverAndLaterStepsWin) {
    const auto base = TransitionAnimationConfig::scaleIn();
    EXPECT_GT(base.state.scale, 0);
    const auto chained = base.thenOpacity(0.5, snappyEaseOut(0.3)).thenOpacity(0.2, snappyEaseOut(0.3));
    EXPECT_EQ(base.animations.size(), 1u);
    ASSERT_EQ(chained.animations.size(), 3u);
    auto state = chained.state;
    for (const auto& step : chained.animations) step.modifier(state);
    EXPECT_EQ(state.opacity, 0.2);
    EXPECT_EQ(state.scale, 1);
    const auto moved = state.with(std::nullopt, 12.0, std::nullopt, std::nullopt, 2.0);
    EXPECT_EQ(moved.offset.y, 12);
    EXPECT_EQ(moved.scale, 2);
    EXPECT_EQ(moved.opacity, 0.2);
}

}  // namespace
