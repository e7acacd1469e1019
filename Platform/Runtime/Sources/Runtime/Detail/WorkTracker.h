#pragma once

#include <cstddef>
#include <functional>

namespace platform::detail {

// Counts work that is posted to or running on the background queues and threads, so the manual
// clock can wait until they are idle after each timer it fires.
class WorkTracker {
public:
    static void begin();
    static void end(std::size_t count = 1);
    // Wakes waiters because something they look at (the main run loop) changed.
    static void poke();

    // Runs `drainMain` and waits until no tracked work is left and `mainIdle` holds. Work the calling
    // thread itself is running is not waited for.
    static void waitIdle(const std::function<void()>& drainMain, const std::function<bool()>& mainIdle);

    // Marks the calling thread as running one tracked item (so waitIdle from inside it does not wait for
    // itself).
    class Running {
    public:
        Running();
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    };
};

}  // namespace platform::detail
