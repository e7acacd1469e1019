#include <Runtime/SystemClock.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

using namespace platform;

namespace {

// Timers that note their number when they fire, and a real-time wait for a count of them.
class SystemClockTests : public ::testing::Test {
protected:
    std::function<void()> record(int which) {
        return [this, which] {
            std::lock_guard lock(mutex_);
            fired_.push_back(which);
            changed_.notify_all();
        };
    }
    bool waitForFired(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return fired_.size() == count; });
    }
    std::vector<int> fired() {
        std::lock_guard lock(mutex_);
        return fired_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> fired_;
};

}  // namespace

// The one place that waits in real time: the real clock's own timers.
TEST_F(SystemClockTests, FiresTimersInDeadlineOrderAndSkipsCancelledOnes) {
    SystemClock clock;
    const double start = clock.uptime();
    clock.schedule(start + 0.03, record(3));
    clock.schedule(start + 0.01, record(1));
    const auto cancelled = clock.schedule(start + 0.02, record(2));
    clock.cancel(cancelled);
    clock.schedule(start - 1, record(0));  // already due

    ASSERT_TRUE(waitForFired(3));
    EXPECT_EQ(fired(), (std::vector<int>{0, 1, 3}));
    EXPECT_GE(clock.uptime() - start, 0.03);
    const double wall = clock.now();
    EXPECT_GT(wall, 1.6e9);  // a date after 2020
}

// The timer thread sleeps until the earliest deadline it knows: one scheduled sooner while it sleeps
// must wake it, and one scheduled later than that must still fire after it.
TEST_F(SystemClockTests, ATimerSoonerThanTheAwaitedOneWakesTheTimerThread) {
    SystemClock clock;
    const double start = clock.uptime();
    const auto far = clock.schedule(start + 3600, record(9));
    // Once a due timer has fired, the thread goes back to sleep until the far deadline.
    clock.schedule(start - 1, record(0));
    ASSERT_TRUE(waitForFired(1));
    clock.schedule(clock.uptime() + 0.02, record(2));
    clock.schedule(clock.uptime() + 0.01, record(1));
    ASSERT_TRUE(waitForFired(3));
    EXPECT_EQ(fired(), (std::vector<int>{0, 1, 2}));
    clock.cancel(far);
}
