#include <Runtime/SystemClock.h>

#include <Runtime/Diagnostics.h>

#include <chrono>
#include <cmath>
#include <exception>
#include <string>

#include <pthread.h>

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

SystemClock::SystemClock() : thread_([this] { timerLoop(); }) {
    // Named by its maker, at once: a new thread starts with its maker's name, and the clock is often
    // first used from a named thread (the network thread, a queue's).
    ::pthread_setname_np(thread_.native_handle(), "platform.clock");
}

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
    TimerId id;
    bool earliest = false;
    {
        std::lock_guard lock(mutex_);
        const auto next = timers_.nextDeadline();
        id = timers_.add(uptimeDeadline, std::move(fire));
        earliest = !next || timers_.nextDeadline() < next;
    }
    // The timer thread waits for the earliest deadline and reads the table again whenever it wakes:
    // only a new earliest one needs it woken. Most timers are time limits that are cancelled long
    // before they are due, and waking the thread for each cost a context switch per request.
    if (earliest) changed_.notify_all();
    return id;
}

void SystemClock::cancel(TimerId id) {
    std::function<void()> dropped;  // destroyed outside the lock: it may own things that cancel timers
    std::lock_guard lock(mutex_);
    dropped = timers_.remove(id);
}

void SystemClock::timerLoop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const auto deadline = timers_.nextDeadline();
        if (!deadline) {
            changed_.wait(lock);
            continue;
        }
        if (*deadline > uptime()) {
            changed_.wait_until(lock, toTimePoint(*deadline));
            continue;
        }
        auto fire = timers_.takeFirst();
        lock.unlock();
        detail::runTimer(fire);
        fire = nullptr;
        lock.lock();
    }
}

}  // namespace platform
