#include <Runtime/Detail/WorkTracker.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform::detail {
namespace {

// Every post and every finished job goes through here, from every thread, while only a manual clock
// ever waits: the counts are atomics, and the mutex is taken only to wake a waiter that is there.
struct State {
    std::atomic<std::size_t> busy = 0;
    std::atomic<std::uint64_t> generation = 0;
    std::atomic<std::size_t> waiters = 0;
    std::mutex mutex;
    std::condition_variable changed;

    // A waiter counts itself and checks the generation under the mutex before it sleeps; taking the
    // mutex here after the generation moved means it either saw the move or is asleep to be woken.
    void wakeWaiters() {
        if (waiters.load() == 0) return;
        { std::lock_guard lock(mutex); }
        changed.notify_all();
    }
};

State& state() {
    static auto* instance = new State;  // never destroyed: worker threads outlive static destruction
    return *instance;
}

thread_local std::size_t runningOnThisThread = 0;

}  // namespace

void WorkTracker::begin() {
    auto& s = state();
    s.busy.fetch_add(1);
    s.generation.fetch_add(1);
}

void WorkTracker::end(std::size_t count) {
    auto& s = state();
    s.busy.fetch_sub(count);
    s.generation.fetch_add(1);
    s.wakeWaiters();
}

void WorkTracker::poke() {
    auto& s = state();
    s.generation.fetch_add(1);
    s.wakeWaiters();
}

void WorkTracker::waitIdle(const std::function<void()>& drainMain, const std::function<bool()>& mainIdle) {
    auto& s = state();
    for (;;) {
        const std::uint64_t seen = s.generation.load();
        drainMain();
        if (s.busy.load() > runningOnThisThread) {
            std::unique_lock lock(s.mutex);
            s.waiters.fetch_add(1);
            s.changed.wait(lock, [&] { return s.generation.load() != seen; });
            s.waiters.fetch_sub(1);
            continue;
        }
        if (mainIdle()) return;
    }
}

WorkTracker::Running::Running() {
    ++runningOnThisThread;
}
WorkTracker::Running::~Running() {
    --runningOnThisThread;
}

}  // namespace platform::detail
