#include <MirevanUIKit/TimerHolder.h>

#include <Reactive/Sink.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

using namespace mirevan;

namespace {

TEST(TimerHolderTests, CountsWholeIntervalsWhileRunningAndPublishesNilOnEveryStop) {
    platform::ManualClockScope clock;
    auto holder = std::make_shared<TimerHolder>(3);
    std::vector<std::optional<double>> values;
    auto subscription = holder->intervalFromStart.publisher() |
                        platform::sink([&](std::optional<double> v) { values.push_back(v); });
    holder->start();
    EXPECT_FALSE(holder->isRunning());  // takes effect on the main queue
    clock->advance(7);
    holder->start();  // running: keeps counting
    clock->advance(2.5);
    EXPECT_EQ(holder->intervalFromStart.value(), 9);
    holder->stop();
    holder->stop();
    clock->advance(10);
    const std::vector<std::optional<double>> expected{std::nullopt, 0.0,          3.0,         6.0,
                                                      9.0,          std::nullopt, std::nullopt};
    EXPECT_EQ(values, expected);

    holder->restart();
    clock->advance(3);
    EXPECT_EQ(holder->intervalFromStart.value(), 3);
}

TEST(TimerHolderTests, ADroppedHolderTicksNoMore) {
    platform::ManualClockScope clock;
    auto holder = std::make_shared<TimerHolder>(1);
    std::weak_ptr<TimerHolder> weak = holder;
    holder->start();
    clock->advance(1.5);
    holder.reset();
    EXPECT_TRUE(weak.expired());
    clock->advance(5);
}

}  // namespace
