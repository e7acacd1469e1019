#include <Runtime/DispatchQueue.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <Runtime/Thread.h>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

using namespace platform;

TEST(ManualClockTests, FiresDueTimersInDeadlineOrderWithTiesInSchedulingOrder) {
    ManualClockScope scope;
    std::vector<std::string> fired;
    scope->schedule(2, [&] { fired.push_back("b@2"); });
    scope->schedule(1, [&] { fired.push_back("a@1"); });
    scope->schedule(2, [&] { fired.push_back("c@2"); });
    scope->schedule(5, [&] { fired.push_back("late"); });
    const auto cancelled = scope->schedule(1.5, [&] { fired.push_back("cancelled"); });
    scope->cancel(cancelled);

    scope->advance(2);
    EXPECT_EQ(fired, (std::vector<std::string>{"a@1", "b@2", "c@2"}));
    EXPECT_DOUBLE_EQ(scope->uptime(), 2);
    EXPECT_EQ(scope->pendingTimerCount(), 1u);
}

TEST(ManualClockTests, ClockReadsTheTimeOfTheFiringTimerAndWallTimeMovesAlong) {
    ManualClockScope scope;
    const double start = scope->now();
    std::vector<double> seen;
    scope->schedule(1, [&] { seen.push_back(Clock::shared()->uptime()); });
    scope->advance(3);
    EXPECT_EQ(seen, std::vector<double>{1});
    EXPECT_DOUBLE_EQ(scope->now() - start, 3);

    scope->setNow(100);
    EXPECT_DOUBLE_EQ(scope->now(), 100);
    EXPECT_DOUBLE_EQ(scope->uptime(), 3);
}

TEST(ManualClockTests, TimersScheduledByFiredWorkWithinTheSpanFireInTheSameAdvance) {
    ManualClockScope scope;
    std::vector<double> ticks;
    std::function<void()> tick = [&] {
        ticks.push_back(scope->uptime());
        if (ticks.size() < 10) DispatchQueue::main()->asyncAfter(1, tick);
    };
    DispatchQueue::main()->asyncAfter(1, tick);
    scope->advance(3.5);
    EXPECT_EQ(ticks, (std::vector<double>{1, 2, 3}));
}

TEST(ManualClockTests, AdvanceRunsWorkPostedToBackgroundQueuesAndTheMainLoopBeforeMovingOn) {
    ManualClockScope scope;
    auto queue = std::make_shared<DispatchQueue>("worker");
    std::mutex mutex;
    std::vector<std::string> order;
    auto record = [&](std::string what) {
        std::lock_guard lock(mutex);
        order.push_back(std::move(what));
    };
    queue->asyncAfter(1, [&] {
        record("queue@1");
        DispatchQueue::main()->async([&] { record("main after queue"); });
    });
    DispatchQueue::main()->asyncAfter(2, [&] { record("main@2"); });
    scope->advance(5);
    EXPECT_EQ(order, (std::vector<std::string>{"queue@1", "main after queue", "main@2"}));
}

TEST(ManualClockTests, ScopeRestoresThePreviousClock) {
    auto before = Clock::shared();
    {
        ManualClockScope scope;
        EXPECT_EQ(Clock::shared().get(), &scope.clock());
    }
    EXPECT_EQ(Clock::shared(), before);
}
