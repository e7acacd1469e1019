#include <Runtime/SystemClock.h>

#include <Runtime/Diagnostics.h>

#include <chrono>
#include <cmath>
#include <exception>
#include <string>

namespace platform {
namespace {

using SteadySeconds = std::chrono::duration<double>;

std::chrono::steady_clock::time_point toTimePoint(double uptime) {
    // Far-away or non-finite deadlines wait "forever" without overflowing the clock's tick type.
    constexpr double kFarAway = 1e9;
    if (!std::isfinite(uptime) || uptime > kFarAway) uptime = kFarAway;
    return std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(SteadySeconds(uptime)));
}

}  // namespace

SystemClock::SystemClock() : thread_([this] { timerLoop(); }) {}

SystemClock::~SystemClock() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();  // the last owner let go inside a timer callback
    } else {
        thread_.join();
    }
}

std::shared_ptr<SystemClock> SystemClock::instance() {
    // Held by a never-destroyed pointer so the timer thread is never joined during static destruction.
    static auto* instance = new std::shared_ptr<SystemClock>(std::make_shared<SystemClock>());
    return *instance;
}

double SystemClock::now() const {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

double SystemClock::uptime() const {
    return SteadySeconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TimerId SystemClock::schedule(double uptimeDeadline, std::function<void()> fire) {
    if (std::isnan(uptimeDeadline)) uptimeDeadline = 0;
    TimerId id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        timers_.emplace(std::make_pair(uptimeDeadline, id), std::move(fire));
        deadlines_.emplace(id, uptimeDeadline);
    }
    changed_.notify_all();
    return id;
}

void SystemClock::cancel(TimerId id) {
    std::function<void()> dropped;  // destroyed outside the lock: it may own things that cancel timers
    std::lock_guard lock(mutex_);
    auto found = deadlines_.find(id);
    if (found == deadlines_.end()) return;
    auto timer = timers_.find({found->second, id});
    dropped = std::move(timer->second);
    timers_.erase(timer);
    deadlines_.erase(found);
}

void SystemClock::timerLoop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (timers_.empty()) {
            changed_.wait(lock);
            continue;
        }
        auto first = timers_.begin();
        if (first->first.first > uptime()) {
            changed_.wait_until(lock, toTimePoint(first->first.first));
            continue;
        }
        auto fire = std::move(first->second);
        deadlines_.erase(first->first.second);
        timers_.erase(first);
        lock.unlock();
        try {
            fire();
        } catch (const std::exception& error) {
            reportDiagnostic(DiagnosticLevel::error, std::string("Timer callback threw: ") + error.what());
        } catch (...) {
            reportDiagnostic(DiagnosticLevel::error, "Timer callback threw an unknown exception");
        }
        fire = nullptr;
        lock.lock();
    }
}

}  // namespace platform
