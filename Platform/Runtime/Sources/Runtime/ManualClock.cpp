#include <Runtime/ManualClock.h>

#include <Runtime/Detail/WorkTracker.h>
#include <Runtime/Diagnostics.h>
#include <Runtime/RunLoop.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace platform {

ManualClock::ManualClock(double now) : wallOffset_(now) {}

double ManualClock::now() const {
    std::lock_guard lock(mutex_);
    return uptime_ + wallOffset_;
}

double ManualClock::uptime() const {
    std::lock_guard lock(mutex_);
    return uptime_;
}

TimerId ManualClock::schedule(double uptimeDeadline, std::function<void()> fire) {
    std::lock_guard lock(mutex_);
    return timers_.add(uptimeDeadline, std::move(fire));
}

void ManualClock::cancel(TimerId id) {
    std::function<void()> dropped;  // destroyed after the lock is released
    std::lock_guard lock(mutex_);
    dropped = timers_.remove(id);
}

void ManualClock::settle() {
    const bool onMain = RunLoop::isMainThread();
    auto main = RunLoop::main();
    detail::WorkTracker::waitIdle(
        [&] {
            if (onMain) main->runUntilIdle();
        },
        [&] { return !onMain || main->pendingCount() == 0; });
}

void ManualClock::advance(double seconds) {
    if (!(seconds > 0)) seconds = 0;
    double target;
    {
        std::lock_guard lock(mutex_);
        target = uptime_ + seconds;
    }
    settle();
    for (;;) {
        std::function<void()> fire;
        {
            std::lock_guard lock(mutex_);
            const auto deadline = timers_.nextDeadline();
            if (!deadline || *deadline > target) {
                uptime_ = std::max(uptime_, target);
                break;
            }
            uptime_ = std::max(uptime_, *deadline);
            fire = timers_.takeFirst();
        }
        detail::runTimer(fire);
        fire = nullptr;
        settle();
    }
    settle();
}

void ManualClock::setNow(double now) {
    std::lock_guard lock(mutex_);
    wallOffset_ = now - uptime_;
}

std::size_t ManualClock::pendingTimerCount() const {
    std::lock_guard lock(mutex_);
    return timers_.size();
}

ManualClockScope::ManualClockScope() : clock_(std::make_shared<ManualClock>()), previous_(Clock::shared()) {
    Clock::setShared(clock_);
}

ManualClockScope::~ManualClockScope() {
    // Work the test left behind (tasks its objects cancelled on the way out) ends here, not in the next test.
    clock_->settle();
    Clock::setShared(previous_);
}

}  // namespace platform
