#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace platform {

// Something to dispose of once: an observation, a started producer, a scheduled action.
class Disposable {
public:
    virtual ~Disposable() = default;
    virtual void dispose() = 0;
    virtual bool isDisposed() const = 0;
};

using DisposablePtr = std::shared_ptr<Disposable>;

// Runs an action the first time it is disposed, then drops the action.
class AnyDisposable final : public Disposable {
public:
    AnyDisposable() = default;
    explicit AnyDisposable(std::function<void()> action) : action_(std::move(action)) {}

    static DisposablePtr make(std::function<void()> action = nullptr) {
        return std::make_shared<AnyDisposable>(std::move(action));
    }

    void dispose() override {
        std::function<void()> action;
        {
            std::lock_guard lock(mutex_);
            if (disposed_) return;
            disposed_ = true;
            action.swap(action_);
        }
        if (action) action();
    }
    bool isDisposed() const override {
        std::lock_guard lock(mutex_);
        return disposed_;
    }

private:
    mutable std::mutex mutex_;
    std::function<void()> action_;
    bool disposed_ = false;
};

}  // namespace platform
