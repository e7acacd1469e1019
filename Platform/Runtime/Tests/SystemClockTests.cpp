#include <Runtime/SystemClock.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

using namespace platform;

// The one place that waits in real time: the real clock's own timers.
TEST(SystemClockTests, FiresTimersInDeadlineOrderAndSkipsCancelledOnes) {
    SystemClock clock;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> fired;
    auto record = [&](int which) {
        return [&, which] {
            std::lock_guard lock(mutex);
            fired.push_back(which);
            changed.notify_all();
        };
    };
    const double start = clock.uptime();
    clock.schedule(start + 0.03, record(3));
    clock.schedule(start + 0.01, record(1));
    const auto cancelled = clock.schedule(start + 0.02, record(2));
    clock.cancel(cancelled);
    clock.schedule(start - 1, record(0));  // already due

    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return fired.size() == 3; }));
    EXPECT_EQ(fired, (std::vector<int>{0, 1, 3}));
    EXPECT_GE(clock.uptime() - start, 0.03);
    const double wall = clock.now();
    EXPECT_GT(wall, 1.6e9);  // a date after 2020
}

// The timer thread sleeps until the earliest deadline it knows: one scheduled sooner while it sleeps
// must wake it, and one scheduled later than that must still fire after it.
TEST(SystemClockTests, ATimerSoonerThanTheAwaitedOneWakesTheTimerThread) {
    SystemClock clock;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> fired;
    auto record = [&](int which) {
        return [&, which] {
            std::lock_guard lock(mutex);
            fired.push_back(which);
            changed.notify_all();
        };
    };
    const double start = clock.uptime();
    const auto far = clock.schedule(start + 3600, record(9));
    // Once a due timer has fired, the thread goes back to sleep until the far deadline.
    clock.schedule(start - 1, record(0));
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return fired.size() == 1; }));
    }
    clock.schedule(clock.uptime() + 0.02, record(2));
    clock.schedule(clock.uptime() + 0.01, record(1));
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return fired.size() == 3; }));
    }
    EXPECT_EQ(fired, (std::vector<int>{0, 1, 2}));
    clock.cancel(far);
}
