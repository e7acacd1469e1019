#pragma once

#include <Runtime/Clock.h>
#include <Runtime/Detail/TimerTable.h>

#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace platform {

// A clock that moves only when told to. advance() fires every timer that falls due, in deadline order
// (ties in the order they were scheduled), and after each firing runs the work it posted: the main run
// loop is drained (when advance runs on the main thread) and background queues and threads are waited
// for until idle. Timers that this work schedules within the advanced span fire in the same call.
// A background block that waits for something outside (a socket, another thread's signal) keeps
// advance() waiting with it.
class ManualClock final : public Clock {
public:
    // Wall time starts at 2026-01-01 00:00:00 UTC, uptime at 0.
    static constexpr double kDefaultNow = 1767225600.0;

    explicit ManualClock(double now = kDefaultNow);

    double now() const override;
    double uptime() const override;
    TimerId schedule(double uptimeDeadline, std::function<void()> fire) override;
    void cancel(TimerId id) override;

    // Moves both axes forward by `seconds` (negative values count as 0); advance(0) fires what is due now.
    void advance(double seconds);
    // Sets the wall time only; uptime and timers are not affected.
    void setNow(double now);
    // Drains the posted work without moving time.
    void settle();

    std::size_t pendingTimerCount() const;

private:
    mutable std::mutex mutex_;
    double wallOffset_;  // now() == uptime_ + wallOffset_
    double uptime_ = 0;
    detail::TimerTable timers_;
};

// Installs a fresh ManualClock as Clock::shared() for its lifetime. On the way out it settles the
// posted work (without moving time) and restores the previous clock.
class ManualClockScope {
public:
    ManualClockScope();
    ~ManualClockScope();
    ManualClockScope(const ManualClockScope&) = delete;
    ManualClockScope& operator=(const ManualClockScope&) = delete;

    ManualClock& clock() const { return *clock_; }
    ManualClock* operator->() const { return clock_.get(); }
    const std::shared_ptr<ManualClock>& shared() const { return clock_; }

private:
    std::shared_ptr<ManualClock> clock_;
    std::shared_ptr<Clock> previous_;
};

}  // namespace platform
