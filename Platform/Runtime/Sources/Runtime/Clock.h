#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

using TimerId = std::uint64_t;

// The source of all time in the code base. `now()` is wall time, `uptime()` is monotonic; timers are
// set on the uptime axis. A timer's callback runs on the clock's own thread (SystemClock) or inside
// ManualClock::advance, so it should only hand work to a queue or run loop.
class Clock {
public:
    virtual ~Clock() = default;

    // Seconds since 1970-01-01 UTC.
    virtual double now() const = 0;
    // Monotonic seconds from an arbitrary origin.
    virtual double uptime() const = 0;

    // Calls `fire` once when uptime() reaches `uptimeDeadline`. Never returns 0.
    virtual TimerId schedule(double uptimeDeadline, std::function<void()> fire) = 0;
    // Cancels a timer that has not fired yet; unknown or fired ids are ignored.
    virtual void cancel(TimerId id) = 0;

    // The process-wide clock (a SystemClock unless replaced).
    static std::shared_ptr<Clock> shared();
    static void setShared(std::shared_ptr<Clock> clock);
};

}  // namespace platform
