#include <Runtime/Detail/WorkTracker.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform::detail {
namespace {

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t busy = 0;
    std::uint64_t generation = 0;
};

State& state() {
    static auto* instance = new State;  // never destroyed: worker threads outlive static destruction
    return *instance;
}

thread_local std::size_t runningOnThisThread = 0;

}  // namespace

void WorkTracker::begin() {
    std::lock_guard lock(state().mutex);
    ++state().busy;
    ++state().generation;
}

void WorkTracker::end(std::size_t count) {
    {
        std::lock_guard lock(state().mutex);
        state().busy -= count;
        ++state().generation;
    }
    state().changed.notify_all();
}

void WorkTracker::poke() {
    {
        std::lock_guard lock(state().mutex);
        ++state().generation;
    }
    state().changed.notify_all();
}

void WorkTracker::waitIdle(const std::function<void()>& drainMain, const std::function<bool()>& mainIdle) {
    auto& s = state();
    for (;;) {
        std::uint64_t seen;
        {
            std::lock_guard lock(s.mutex);
            seen = s.generation;
        }
        drainMain();
        {
            std::unique_lock lock(s.mutex);
            if (s.busy > runningOnThisThread) {
                s.changed.wait(lock, [&] { return s.generation != seen; });
                continue;
            }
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
