#pragma once

#include <functional>

namespace platform {

// Where jobs (and the coroutines of tasks) run: a dispatch queue, an actor's serial executor.
class Executor {
public:
    virtual ~Executor() = default;
    virtual void enqueue(std::function<void()> job) = 0;
    // Whether the calling thread is running a job of this executor right now.
    virtual bool isCurrent() const = 0;
};

}  // namespace platform
