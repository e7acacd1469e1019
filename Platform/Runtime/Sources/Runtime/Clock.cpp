#include <Runtime/Clock.h>

#include <Runtime/SystemClock.h>

#include <mutex>

namespace platform {
namespace {

struct SharedClock {
    std::mutex mutex;
    std::shared_ptr<Clock> clock;
};

SharedClock& sharedClock() {
    static auto* instance = new SharedClock;  // never destroyed: timers may fire during exit
    return *instance;
}

}  // namespace

std::shared_ptr<Clock> Clock::shared() {
    auto& holder = sharedClock();
    std::lock_guard lock(holder.mutex);
    if (!holder.clock) holder.clock = SystemClock::instance();
    return holder.clock;
}

void Clock::setShared(std::shared_ptr<Clock> clock) {
    auto& holder = sharedClock();
    std::shared_ptr<Clock> old;
    std::lock_guard lock(holder.mutex);
    old = std::move(holder.clock);
    holder.clock = clock ? std::move(clock) : SystemClock::instance();
}

}  // namespace platform
