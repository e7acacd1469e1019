#pragma once

#include <Runtime/Detail/TaskContext.h>
#include <Runtime/Error.h>
#include <Runtime/Executor.h>

#include <atomic>
#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace platform::detail {

// Enqueues the resumption of `handle` on `executor`, with `context` as the current task while it runs.
// Both are taken by value: the job may run, and the caller's frame go away, before enqueue returns.
inline void resumeOn(std::shared_ptr<Executor> executor, std::coroutine_handle<> handle,
                     std::shared_ptr<TaskContext> context) {
    executor->enqueue([handle, context = std::move(context)] {
        CurrentContextScope scope(context.get());
        handle.resume();
    });
}

// What every coroutine of a task knows: the task it belongs to and the executor it runs on.
struct PromiseBase {
    std::shared_ptr<TaskContext> context;
    std::shared_ptr<Executor> executor;

    // Resumes this coroutine on its executor; used by awaitables that complete from elsewhere.
    void resumeLater(std::coroutine_handle<> self) { resumeOn(executor, self, context); }
};

template <class P>
concept TaskPromiseType = std::is_base_of_v<PromiseBase, P>;

// The value or error a finished coroutine leaves behind.
template <class T>
class TaskResult {
public:
    template <class U>
    void setValue(U&& value) {
        state_.template emplace<1>(std::forward<U>(value));
    }
    void setError(std::exception_ptr error) { state_.template emplace<2>(std::move(error)); }
    bool hasValue() const { return state_.index() != 0; }

    T take() {
        if (state_.index() == 2) std::rethrow_exception(std::get<2>(state_));
        if (taken_) throw Error("The result of this task was already taken");
        taken_ = true;
        return std::move(std::get<1>(state_));
    }

private:
    std::variant<std::monostate, T, std::exception_ptr> state_;
    bool taken_ = false;
};

template <>
class TaskResult<void> {
public:
    void setValue() { done_ = true; }
    void setError(std::exception_ptr error) {
        error_ = std::move(error);
        done_ = true;
    }
    bool hasValue() const { return done_; }
    void take() {
        if (error_) std::rethrow_exception(error_);
    }

private:
    bool done_ = false;
    std::exception_ptr error_;
};

// The shared end of a started task: its result, and who to tell when it is there.
template <class T>
class Outcome {
public:
    template <class... A>
    void succeed(A&&... value) {
        complete([&] { result_.setValue(std::forward<A>(value)...); });
    }
    void fail(std::exception_ptr error) {
        complete([&] { result_.setError(std::move(error)); });
    }

    bool isDone() const {
        std::lock_guard lock(mutex_);
        return done_;
    }

    // Calls `callback` once the result is there. Returns false, without keeping it, when it already is.
    bool subscribe(std::function<void()> callback) {
        std::lock_guard lock(mutex_);
        if (done_) return false;
        subscribers_.push_back(std::move(callback));
        return true;
    }

    // Only after isDone(); once.
    T take() { return result_.take(); }

private:
    template <class F>
    void complete(F&& store) {
        std::vector<std::function<void()>> subscribers;
        {
            std::lock_guard lock(mutex_);
            store();
            done_ = true;
            subscribers.swap(subscribers_);
        }
        for (auto& callback : subscribers) callback();
    }

    mutable std::mutex mutex_;
    bool done_ = false;
    TaskResult<T> result_;
    std::vector<std::function<void()>> subscribers_;
};

// A coroutine that starts when its job runs and frees itself when it ends; drives started tasks.
struct DetachedCoroutine {
    struct promise_type : PromiseBase {
        DetachedCoroutine get_return_object() {
            return DetachedCoroutine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }  // drivers catch everything
    };

    // Hands the coroutine to `executor` as the body of task `context`.
    void start(std::shared_ptr<Executor> executor, std::shared_ptr<TaskContext> context) && {
        auto& promise = handle.promise();
        promise.executor = std::move(executor);
        promise.context = std::move(context);
        promise.resumeLater(handle);
    }

    std::coroutine_handle<promise_type> handle;
};

// Awaiting it yields the awaiting coroutine's own promise data without suspending.
struct ThisFrame {
    PromiseBase* frame = nullptr;
    bool await_ready() const noexcept { return false; }
    template <TaskPromiseType P>
    bool await_suspend(std::coroutine_handle<P> handle) noexcept {
        frame = &handle.promise();
        return false;
    }
    PromiseBase& await_resume() const noexcept { return *frame; }
};

}  // namespace platform::detail
