#include <UI/Animation.h>
#include <UI/DisplayLink.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace platform;
using namespace platform::ui;

namespace {

struct CurvePoint {
    const char* name;
    Animation animation;
    double time;
    double expected;
};

TEST(AnimationCurveTests, ValuesAtChosenTimes) {
    // Expected values from the curves' closed forms (Bézier y at the x that equals the time fraction).
    const CurvePoint points[] = {
        {"linear middle", Animation::linear(2), 1, 0.5},
        {"linear before start", Animation::linear(1), -1, 0},
        {"linear after end", Animation::linear(1), 5, 1},
        {"easeInOut middle is symmetric", Animation::easeInOut(1), 0.5, 0.5},
        {"easeIn quarter", Animation::easeIn(1), 0.25, 0.0935},
        {"easeOut quarter", Animation::easeOut(1), 0.25, 0.3781},
        {"easeInOut quarter", Animation::easeInOut(1), 0.25, 0.1291},
        {"custom curve holds, then moves", Animation::timingCurve(0.9, 0, 0.6, 1, 1), 0.5, 0.1754},
        {"delay holds the start", Animation::linear(1).delay(0.5), 0.4, 0},
        {"delay shifts the curve", Animation::linear(1).delay(0.5), 1, 0.5},
        {"speed doubles the pace", Animation::linear(1).speed(2), 0.25, 0.5},
        {"second pass runs backwards", Animation::linear(1).repeatCount(3), 1.25, 0.75},
        {"second pass restarts without reversing", Animation::linear(1).repeatCount(3, false), 1.25, 0.25},
        {"even reversing passes end at the start", Animation::linear(1).repeatCount(2), 10, 0},
        {"for ever keeps going", Animation::linear(1).repeatForever(), 100.5, 0.5},
        // The default: critically damped at 2π / 0.55 s, 1 - e^(-ωt)(1 + ωt).
        {"default spring a quarter period in", Animation::defaultAnimation(), 0.1375, 0.4655},
        {"default spring one response in", Animation::defaultAnimation(), 0.55, 0.9864},
        {"a blend does not change the curve", Animation::spring(0.55, 1, 0.3), 0.55, 0.9864},
    };
    for (const auto& p : points) EXPECT_NEAR(p.animation.value(p.time), p.expected, 2e-3) << p.name;
}

TEST(AnimationCurveTests, DurationsCountDelaySpeedAndRepeats) {
    EXPECT_DOUBLE_EQ(Animation::easeOut(0.4).delay(0.1).speed(2).repeatCount(3).duration(), 0.1 + 0.6);
    EXPECT_TRUE(std::isinf(Animation::linear(1).repeatForever().duration()));
    EXPECT_FALSE(Animation::linear(1).repeatForever().isComplete(1e6));
    EXPECT_DOUBLE_EQ(Animation::easeInOut().duration(), 0.35);
    // Within 0.1 % of its target from (1 + ωt) e^(-ωt) = 0.001, ωt ≈ 9.233.
    EXPECT_NEAR(Animation::defaultAnimation().duration(), 9.233 * 0.55 / (2 * M_PI), 0.005);
    // A zero-length curve jumps to its end instead of dividing by zero.
    EXPECT_EQ(Animation::linear(0).value(0), 1);
}

TEST(AnimationCurveTests, BezierIsMonotoneForStandardCurves) {
    for (const Animation& a : {Animation::easeIn(1), Animation::easeOut(1), Animation::easeInOut(1)}) {
        double last = 0;
        for (int i = 0; i <= 100; ++i) {
            double v = a.value(i / 100.0);
            EXPECT_GE(v, last - 1e-9);
            last = v;
        }
        EXPECT_NEAR(last, 1, 1e-9);
    }
}

TEST(AnimationCurveTests, UnderdampedSpringOvershootsThenSettles) {
    Animation spring = Animation::spring(0.5, 0.5);
    double peak = 0;
    for (double t = 0; t < 1; t += 0.005) peak = std::max(peak, spring.value(t));
    // Overshoot of a damped oscillator: exp(-ζπ / sqrt(1 - ζ²)).
    EXPECT_NEAR(peak - 1, std::exp(-0.5 * M_PI / std::sqrt(0.75)), 5e-3);
    double settle = spring.duration();
    EXPECT_GT(settle, 0.5);
    EXPECT_LT(settle, 3);
    for (double t = settle; t < settle + 2; t += 0.01) EXPECT_NEAR(spring.value(t), 1, 1e-3);
    EXPECT_GT(std::abs(spring.value(settle - 0.05) - 1), 1e-4);
}

TEST(AnimationCurveTests, CriticalAndOverdampedSpringsNeverOvershoot) {
    for (const Animation& a : {Animation::spring(0.55, 1), Animation::defaultAnimation(),
                               Animation::interpolatingSpring(100, 40)}) {
        double last = 0;
        for (double t = 0; t < a.duration() + 0.5; t += 0.01) {
            double v = a.value(t);
            EXPECT_LE(v, 1 + 1e-9);
            EXPECT_GE(v, last - 1e-9);
            last = v;
        }
        EXPECT_TRUE(a.isComplete(a.duration()));
    }
    // A stiffer spring of the same damping ratio settles sooner.
    EXPECT_LT(Animation::spring(0.3, 1).duration(), Animation::spring(0.6, 1).duration());
}

TEST(AnimationCurveTests, InterpolatingSpringUsesItsInitialVelocity) {
    Animation still = Animation::interpolatingSpring(170, 26);
    Animation pushed = Animation::interpolatingSpring(170, 26, 1, 10);
    EXPECT_GT(pushed.value(0.02), still.value(0.02) + 0.1);
    EXPECT_NEAR(pushed.value(pushed.duration() + 0.1), 1, 1e-3);
}

class DisplayLinkTests : public ::testing::Test {
protected:
    ManualClockScope clock;
};

TEST_F(DisplayLinkTests, TicksAtSixtyHertzWithFrameTimestamps) {
    std::vector<std::pair<double, double>> frames;
    DisplayLink link([&](DisplayLink& l) { frames.emplace_back(l.timestamp(), l.targetTimestamp()); });
    clock->advance(0.1);
    ASSERT_EQ(frames.size(), 6u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_NEAR(frames[i].first, (i + 1) / 60.0, 1e-9);
        EXPECT_NEAR(frames[i].second - frames[i].first, 1 / 60.0, 1e-9);
    }
}

TEST_F(DisplayLinkTests, PauseStopsTicksAndResumeKeepsTheFrameGrid) {
    int ticks = 0;
    DisplayLink link([&](DisplayLink&) { ++ticks; });
    clock->advance(0.05);
    EXPECT_EQ(ticks, 3);
    link.setPaused(true);
    clock->advance(1);
    EXPECT_EQ(ticks, 3);
    clock->advance(0.005);
    link.setPaused(false);
    clock->advance(1 / 60.0);
    EXPECT_EQ(ticks, 4);
    EXPECT_NEAR(std::fmod(link.timestamp() * 60, 1.0), 0, 1e-6);
}

TEST_F(DisplayLinkTests, InvalidateFromItsOwnCallbackStopsForGood) {
    int ticks = 0;
    DisplayLink link([&](DisplayLink& l) {
        if (++ticks == 2) l.invalidate();
    });
    clock->advance(1);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(link.isValid());
    link.setPaused(false);
    clock->advance(1);
    EXPECT_EQ(ticks, 2);
}

TEST_F(DisplayLinkTests, DestroyedLinkLeavesNoFrameBehind) {
    int ticks = 0;
    {
        DisplayLink link([&](DisplayLink&) { ++ticks; });
    }
    clock->advance(1);
    EXPECT_EQ(ticks, 0);
}

}  // namespace
