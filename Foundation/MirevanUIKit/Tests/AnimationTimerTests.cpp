#include <MirevanUIKit/AnimationTimer.h>

#include <Reactive/Sink.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include <vector>

using namespace mirevan;

namespace {

constexpr double kFrame = 1.0 / 60;

class AnimationTimerTests : public ::testing::Test {
protected:
    // Every value the timer publishes, from the subscription on.
    std::vector<std::optional<double>> record(AnimationTimer& timer) {
        subscription =
            timer.time() | platform::sink([this](std::optional<double> v) { values.push_back(v); });
        return values;
    }
    platform::ManualClockScope clock;
    std::vector<std::optional<double>> values;
    platform::AnyCancellable subscription;
};

TEST_F(AnimationTimerTests, CountsOneFrameAtATimeAndStopsAtTheDuration) {
    auto timer = std::make_shared<AnimationTimer>();
    record(*timer);
    timer->start(0.1);
    clock->advance(3 * kFrame);
    ASSERT_TRUE(timer->currentTime());
    EXPECT_NEAR(*timer->currentTime(), 3 * kFrame, 1e-9);
    clock->advance(1);
    EXPECT_EQ(timer->currentTime(), 0.1);
    EXPECT_FALSE(timer->isCounting());
    EXPECT_TRUE(timer->isActive());  // finished, not stopped
    const auto published = values.size();
    clock->advance(1);
    EXPECT_EQ(values.size(), published);
    for (const auto& v : values) EXPECT_LE(v.value_or(0), 0.1);
}

TEST_F(AnimationTimerTests, SecondStartWhileCountingChangesNothing) {
    auto timer = std::make_shared<AnimationTimer>();
    timer->start(10);
    clock->advance(0.5);
    const auto before = timer->currentTime();
    timer->start(1);
    EXPECT_EQ(timer->duration(), 10);
    EXPECT_EQ(timer->currentTime(), before);
}

TEST_F(AnimationTimerTests, PausedTimeDoesNotPass) {
    auto timer = std::make_shared<AnimationTimer>();
    timer->setPaused(true);
    timer->start(10);
    clock->advance(1);
    EXPECT_EQ(timer->currentTime(), 0.0);
    timer->setPaused(false);
    clock->advance(2 * kFrame);
    EXPECT_NEAR(*timer->currentTime(), 2 * kFrame, 1e-9);
    timer->setPaused(true);
    clock->advance(1);
    EXPECT_NEAR(*timer->currentTime(), 2 * kFrame, 1e-9);
}

TEST_F(AnimationTimerTests, EdgeDurations) {
    struct Case {
        const char* name;
        std::optional<double> duration;
        std::optional<double> settled;
        bool active;
    };
    for (const Case& c : {Case{"zero", 0.0, 0.0, true}, Case{"negative", -1.0, -1.0, true},
                          Case{"none", std::nullopt, 0.0, false}}) {
        auto timer = std::make_shared<AnimationTimer>();
        values.clear();
        record(*timer);
        timer->start(c.duration);
        clock->advance(kFrame);
        EXPECT_FALSE(timer->isCounting()) << c.name;
        EXPECT_EQ(timer->currentTime(), c.settled) << c.name;
        EXPECT_EQ(timer->isActive(), c.active) << c.name;
        // The subscription's first value, then the start's 0, then at most the settled one.
        EXPECT_LE(values.size(), 3u) << c.name;
    }
}

TEST_F(AnimationTimerTests, StopPublishesNilAndANewSubscriberGetsItFirst) {
    auto timer = std::make_shared<AnimationTimer>();
    timer->start(10);
    clock->advance(0.2);
    timer->stop();
    EXPECT_FALSE(timer->isActive());
    record(*timer);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], std::nullopt);
    timer->start(1);
    EXPECT_EQ(values.back(), 0.0);
}

// The link reaches its timer weakly: a timer dropped while counting publishes nothing more, and its
// link stops firing.
TEST_F(AnimationTimerTests, ADroppedTimerStopsTicking) {
    auto timer = std::make_shared<AnimationTimer>();
    std::weak_ptr<AnimationTimer> weak = timer;
    record(*timer);
    timer->start(10);
    clock->advance(2 * kFrame);
    const auto published = values.size();
    timer.reset();
    EXPECT_TRUE(weak.expired());
    clock->advance(1);
    EXPECT_EQ(values.size(), published);
}

}  // namespace
