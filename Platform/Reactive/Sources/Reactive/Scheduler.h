#pragma once

#include <functional>
#include <memory>
#include <string>

#include <Reactive/Cancellable.h>

namespace platform {

class DispatchQueue;
class RunLoop;

// Where and when stream work runs: the main queue, a serial queue, a thread's run loop, or
// immediately on the calling thread. Delays are timed on Clock::shared(), so tests advance them with
// the manual clock. Serial schedulers run work in the order it was scheduled.
class Scheduler {
public:
    virtual ~Scheduler() = default;

    virtual void schedule(std::function<void()> work) = 0;
    // Runs `work` once `seconds` have passed. Cancelling the handle before then drops the work (and
    // what it holds) at once.
    virtual std::shared_ptr<Cancellable> scheduleAfter(double seconds, std::function<void()> work) = 0;
    // Whether the calling thread is the scheduler's own (always true for the immediate scheduler).
    virtual bool isCurrent() const = 0;
    // The clock's monotonic time, in seconds.
    double now() const;

    // Runs work at once on the calling thread; timed work runs where the clock fires it.
    static std::shared_ptr<Scheduler> immediate();
    // The main queue (the main run loop).
    static std::shared_ptr<Scheduler> main();
    static std::shared_ptr<Scheduler> queue(std::shared_ptr<DispatchQueue> queue);
    static std::shared_ptr<Scheduler> runLoop(std::shared_ptr<RunLoop> loop);
    // A scheduler on a new thread of its own, with its own run loop, named `name`. The thread lives
    // as long as the scheduler.
    static std::shared_ptr<Scheduler> privateThread(std::string name);
};

using SchedulerPtr = std::shared_ptr<Scheduler>;

}  // namespace platform
