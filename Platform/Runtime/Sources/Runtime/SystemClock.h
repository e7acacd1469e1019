#pragma once

#include <Runtime/Clock.h>
#include <Runtime/Detail/TimerTable.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {

// The real clock. Timers fire on one timer thread of the clock's own, in deadline order.
class SystemClock final : public Clock {
public:
    SystemClock();
    ~SystemClock() override;
    SystemClock(const SystemClock&) = delete;
    SystemClock& operator=(const SystemClock&) = delete;

    // The production clock, alive for the whole run.
    static std::shared_ptr<SystemClock> instance();

    double now() const override;
    double uptime() const override;
    TimerId schedule(double uptimeDeadline, std::function<void()> fire) override;
    void cancel(TimerId id) override;

private:
    void timerLoop();

    std::mutex mutex_;
    std::condition_variable changed_;
    detail::TimerTable timers_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace platform
