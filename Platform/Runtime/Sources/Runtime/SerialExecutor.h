#pragma once

#include <Runtime/Executor.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

// Runs its jobs one at a time, in the order they were enqueued, borrowing threads of a target executor
// (the global queue by default) rather than owning one. Yields the thread after a batch of jobs so a
// busy executor does not starve others. An executor on the global queue that is idle runs a
// coroutine that switches to it on the switching thread at once, with no trip through the pool.
class SerialExecutor : public Executor, public std::enable_shared_from_this<SerialExecutor> {
public:
    explicit SerialExecutor(std::shared_ptr<Executor> target = nullptr);

    void enqueue(std::function<void()> job) override;
    bool isCurrent() const override;
    bool resumeHereIfIdle(std::coroutine_handle<> coroutine) override;

private:
    void drain();

    std::shared_ptr<Executor> target_;
    bool runsAnywhere_;  // the target is the global pool, so any thread may run a job
    std::mutex mutex_;
    std::deque<std::function<void()>> jobs_;
    bool scheduled_ = false;
};

}  // namespace platform
