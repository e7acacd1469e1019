#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include <Reactive/Cancellable.h>

namespace platform::detail {

// Work handed to a queue or a timer that can be withdrawn: cancel() drops the closure at once, so
// a cancelled delay releases what it captured without waiting for its time.
class ScheduledWork : public Cancellable {
public:
    explicit ScheduledWork(std::function<void()> work) : work_(std::move(work)) {}

    void run() {
        std::function<void()> work;
        {
            std::lock_guard lock(mutex_);
            work.swap(work_);
        }
        if (work) work();
    }
    void cancel() override {
        std::function<void()> released;
        std::lock_guard lock(mutex_);
        released.swap(work_);
    }

private:
    std::mutex mutex_;
    std::function<void()> work_;
};

}  // namespace platform::detail
