#pragma once

#include <atomic>
#include <functional>

namespace platform {

// A block that can be cancelled before it runs. Cancelling does not stop a run that has begun.
class DispatchWorkItem {
public:
    explicit DispatchWorkItem(std::function<void()> work) : work_(std::move(work)) {}

    void perform() {
        if (!isCancelled() && work_) work_();
    }
    void cancel() { cancelled_.store(true); }
    bool isCancelled() const { return cancelled_.load(); }

private:
    std::function<void()> work_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace platform
