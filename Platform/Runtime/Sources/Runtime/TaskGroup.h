#pragma once

#include <Runtime/Task.h>

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

namespace platform {
namespace detail {

template <class T>
class GroupState {
public:
    explicit GroupState(std::shared_ptr<TaskContext> context) : context_(std::move(context)) {}

    const std::shared_ptr<TaskContext>& context() const { return context_; }

    void childStarted() {
        std::lock_guard lock(mutex_);
        ++running_;
    }

    void childFinished(TaskResult<T> result) {
        Waiter waiter;
        {
            std::lock_guard lock(mutex_);
            --running_;
            finished_.push_back(std::move(result));
            waiter = std::exchange(waiter_, {});
        }
        if (waiter.handle) resumeOn(std::move(waiter.executor), waiter.handle, std::move(waiter.context));
    }

    bool isEmpty() const {
        std::lock_guard lock(mutex_);
        return running_ == 0 && finished_.empty();
    }

    // Returns false, without waiting, when a result is there or no child runs.
    bool wait(std::coroutine_handle<> handle, std::shared_ptr<Executor> executor,
              std::shared_ptr<TaskContext> context) {
        std::lock_guard lock(mutex_);
        if (!finished_.empty() || running_ == 0) return false;
        waiter_ = Waiter{handle, std::move(executor), std::move(context)};
        return true;
    }

    std::optional<TaskResult<T>> takeFinished() {
        std::lock_guard lock(mutex_);
        if (finished_.empty()) return std::nullopt;
        auto result = std::move(finished_.front());
        finished_.pop_front();
        return result;
    }

private:
    struct Waiter {
        std::coroutine_handle<> handle;
        std::shared_ptr<Executor> executor;
        std::shared_ptr<TaskContext> context;
    };

    std::shared_ptr<TaskContext> context_;
    mutable std::mutex mutex_;
    std::size_t running_ = 0;
    std::deque<TaskResult<T>> finished_;
    Waiter waiter_;
};

template <class T>
DetachedCoroutine runGroupChild(Task<T> task, std::shared_ptr<GroupState<T>> group) {
    TaskResult<T> result;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            result.setValue();
        } else {
            result.setValue(co_await std::move(task));
        }
    } catch (...) {
        result.setError(std::current_exception());
    }
    group->childFinished(std::move(result));
}

}  // namespace detail

// Children that run concurrently, each a task of its own whose cancellation follows the group's, and
// the group's follows the task that made it. Results come back in the order the children finish.
// Await every child (next() until empty, or waitForAll()) before the group goes away: destroying it
// cancels the children still running, which then end on their own.
template <class T>
class TaskGroup {
public:
    // What next() yields: the child's value, or (for TaskGroup<void>) whether a child finished.
    using NextValue = std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>;

    // Children run on `executor` (the global queue when null).
    explicit TaskGroup(std::shared_ptr<Executor> executor = nullptr)
        : executor_(executor ? std::move(executor) : DispatchQueue::global()),
          state_(std::make_shared<detail::GroupState<T>>(detail::TaskContext::makeChild(parentContext()))) {}
    ~TaskGroup() { cancelAll(); }
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    void add(Task<T> child, std::optional<TaskPriority> priority = std::nullopt) {
        state_->childStarted();
        auto context = detail::TaskContext::makeChild(state_->context(), priority);
        detail::runGroupChild<T>(std::move(child), state_).start(executor_, std::move(context));
    }
    // Adds the child only while the group is not cancelled; returns whether it did.
    bool addUnlessCancelled(Task<T> child, std::optional<TaskPriority> priority = std::nullopt) {
        if (isCancelled()) return false;
        add(std::move(child), priority);
        return true;
    }

    void cancelAll() { state_->context()->cancel(); }
    bool isCancelled() const { return state_->context()->isCancelled(); }
    bool isEmpty() const { return state_->isEmpty(); }

    // The next child to finish: its value (its error is thrown), or nothing once no child is left.
    auto next() { return NextAwaiter{state_}; }

    // Waits for every child; then throws the first error (in finishing order), if any.
    Task<void> waitForAll() { return waitForAll(state_); }

private:
    struct NextAwaiter {
        std::shared_ptr<detail::GroupState<T>> state;

        bool await_ready() const noexcept { return false; }
        template <detail::TaskPromiseType P>
        bool await_suspend(std::coroutine_handle<P> handle) {
            const auto& promise = handle.promise();
            return state->wait(handle, promise.executor, promise.context);
        }
        NextValue await_resume() {
            auto finished = state->takeFinished();
            if constexpr (std::is_void_v<T>) {
                if (!finished) return false;
                finished->take();
                return true;
            } else {
                if (!finished) return std::nullopt;
                return finished->take();
            }
        }
    };

    static std::shared_ptr<detail::TaskContext> parentContext() {
        auto* current = detail::currentContext();
        return current ? current->shared_from_this() : nullptr;
    }

    static Task<void> waitForAll(std::shared_ptr<detail::GroupState<T>> state) {
        std::exception_ptr first;
        for (bool more = true; more;) {
            try {
                NextAwaiter next{state};
                more = static_cast<bool>(co_await next);
            } catch (...) {
                if (!first) first = std::current_exception();
            }
        }
        if (first) std::rethrow_exception(first);
    }

    std::shared_ptr<Executor> executor_;
    std::shared_ptr<detail::GroupState<T>> state_;
};

}  // namespace platform
