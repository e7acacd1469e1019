#pragma once

#include <coroutine>
#include <functional>

namespace platform {

// Where jobs (and the coroutines of tasks) run: a dispatch queue, an actor's serial executor.
class Executor {
public:
    virtual ~Executor() = default;
    virtual void enqueue(std::function<void()> job) = 0;
    // Whether the calling thread is running a job of this executor right now.
    virtual bool isCurrent() const = 0;
    // Resumes `coroutine` on the calling thread, as a job of this executor, when the executor is free
    // to run it here at once; returns whether it did. The coroutine runs until it suspends or ends.
    virtual bool resumeHereIfIdle(std::coroutine_handle<> /*coroutine*/) { return false; }
};

}  // namespace platform
