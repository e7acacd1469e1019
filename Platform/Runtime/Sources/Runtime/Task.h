#pragma once

#include <Runtime/Detail/TaskPromise.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Error.h>
#include <Runtime/RunLoop.h>
#include <Runtime/TaskPriority.h>

#include <condition_variable>
#include <coroutine>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace platform {

template <class T = void>
class Task;

namespace detail {

template <class T>
struct TaskPromise;

// Ends a coroutine: the awaiting coroutine goes on, inline when it waits on the same executor.
struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
        auto& promise = self.promise();
        // Whoever comes second of this and the awaiter's await_suspend continues the awaiter.
        if (!promise.handshake.exchange(true, std::memory_order_acq_rel)) return std::noop_coroutine();
        if (promise.executor != promise.continuationExecutor) {
            resumeOn(promise.continuationExecutor, promise.continuation, promise.context);
            return std::noop_coroutine();
        }
        return promise.continuation;
    }
    void await_resume() const noexcept {}
};

template <class T>
struct TaskPromiseStorage : PromiseBase {
    TaskResult<T> result;
    template <class U = T>
    void return_value(U&& value) {
        result.setValue(std::forward<U>(value));
    }
};

template <>
struct TaskPromiseStorage<void> : PromiseBase {
    TaskResult<void> result;
    void return_void() { result.setValue(); }
};

template <class T>
struct TaskPromise : TaskPromiseStorage<T> {
    std::coroutine_handle<> continuation;
    std::shared_ptr<Executor> continuationExecutor;
    std::atomic<bool> handshake{false};

    Task<T> get_return_object() noexcept;
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { this->result.setError(std::current_exception()); }
};

// Runs a task that has not started as part of the awaiting coroutine's task.
//
// await_suspend returns bool rather than transferring to the child, so a child that finishes at once
// lets the parent go on without growing the stack, whether or not the compiler makes tail calls.
template <class T>
struct ChildAwaiter {
    std::coroutine_handle<TaskPromise<T>> child;

    bool await_ready() const noexcept { return false; }

    template <TaskPromiseType P>
    bool await_suspend(std::coroutine_handle<P> parent) {
        auto& promise = child.promise();
        const auto& parentPromise = parent.promise();
        promise.context = parentPromise.context;
        promise.executor = parentPromise.executor;
        promise.continuation = parent;
        promise.continuationExecutor = parentPromise.executor;
        child.resume();
        // The child finished, here or on another thread: either way this thread still runs the
        // parent's job on the parent's executor (a child that moved elsewhere on the way has left
        // it, or its in-place turn there has ended), so the parent goes on right here.
        return !promise.handshake.exchange(true, std::memory_order_acq_rel);
    }

    T await_resume() { return child.promise().result.take(); }
};

// Waits for a task that was started on its own.
template <class T>
struct OutcomeAwaiter {
    std::shared_ptr<Outcome<T>> outcome;

    bool await_ready() const { return outcome->isDone(); }

    template <TaskPromiseType P>
    bool await_suspend(std::coroutine_handle<P> handle) {
        const auto& promise = handle.promise();
        return outcome->subscribe([handle, executor = promise.executor, context = promise.context] {
            resumeOn(executor, handle, context);
        });
    }

    T await_resume() { return outcome->take(); }
};

struct CancelledAwaiter {
    bool await_ready() const noexcept { return true; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    [[noreturn]] void await_resume() const { throw CancellationError(); }
};

template <class T>
DetachedCoroutine drive(Task<T> task, std::shared_ptr<Outcome<T>> outcome) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->succeed();
        } else {
            outcome->succeed(co_await std::move(task));
        }
    } catch (...) {
        outcome->fail(std::current_exception());
    }
}

}  // namespace detail

// A lazy coroutine. Awaiting a task that has not started runs it as part of the awaiting task (same
// cancellation, same executor); start() runs it on its own, as a task of its own, on an executor.
// Exceptions reach whoever awaits it. Take coroutine parameters by value, and never write a coroutine
// as a lambda with captures: the captures die at the lambda's first suspension.
template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Value = T;

    Task() = default;
    explicit Task(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    Task(Task&& other) noexcept
        : handle_(std::exchange(other.handle_, {})),
          outcome_(std::move(other.outcome_)),
          context_(std::move(other.context_)),
          cancelledBeforeStart_(other.cancelledBeforeStart_),
          awaited_(other.awaited_) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Task(std::move(other)).swap(*this);
        }
        return *this;
    }
    ~Task() {
        if (handle_) handle_.destroy();
    }

    void swap(Task& other) noexcept {
        std::swap(handle_, other.handle_);
        std::swap(outcome_, other.outcome_);
        std::swap(context_, other.context_);
        std::swap(cancelledBeforeStart_, other.cancelledBeforeStart_);
        std::swap(awaited_, other.awaited_);
    }

    // Starts the task on `executor` (the global queue when null) as a task of its own: it runs to its
    // end even when this handle is dropped. The priority defaults to the calling task's.
    Task& start(std::shared_ptr<Executor> executor = nullptr,
                std::optional<TaskPriority> priority = std::nullopt) & {
        startOn(std::move(executor), priority);
        return *this;
    }
    // `auto handle = work().start();`, or just `work().start();` to let it run on its own.
    Task start(std::shared_ptr<Executor> executor = nullptr,
               std::optional<TaskPriority> priority = std::nullopt) && {
        startOn(std::move(executor), priority);
        return std::move(*this);
    }
    // Starts the task on its own and lets it run to its end unobserved.
    void detach(std::shared_ptr<Executor> executor = nullptr,
                std::optional<TaskPriority> priority = std::nullopt) && {
        startOn(std::move(executor), priority);
    }

private:
    void startOn(std::shared_ptr<Executor> executor, std::optional<TaskPriority> priority) {
        if (!handle_ || outcome_ || awaited_) return;
        if (!priority) {
            auto* current = detail::currentContext();
            priority = current ? current->priority() : TaskPriority::medium;
        }
        context_ = std::make_shared<detail::TaskContext>(*priority);
        if (cancelledBeforeStart_) context_->cancel();
        outcome_ = std::make_shared<detail::Outcome<T>>();
        auto driver = detail::drive<T>(Task(std::exchange(handle_, {})), outcome_);
        std::move(driver).start(executor ? std::move(executor) : DispatchQueue::global(), context_);
    }

public:
    // Asks the task to stop; it ends at its next cancellation check or cancellable await.
    void cancel() {
        if (context_) {
            context_->cancel();
        } else {
            cancelledBeforeStart_ = true;
        }
    }
    bool isCancelled() const { return context_ ? context_->isCancelled() : cancelledBeforeStart_; }
    bool isStarted() const { return outcome_ != nullptr; }
    bool isDone() const { return outcome_ && outcome_->isDone(); }
    bool isValid() const { return handle_ || outcome_; }

    // Calls `callback` once a started task has ended, on the thread where it ended (at once if it
    // already has). Does nothing for a task that has not started.
    void whenDone(std::function<void()> callback) const {
        if (outcome_ && !outcome_->subscribe(callback)) callback();
    }

    // The value of a started task that is done (throws its error).
    T result() {
        if (!isDone()) throw Error("The task has not finished");
        return outcome_->take();
    }

    auto operator co_await() & { return awaiter(); }
    auto operator co_await() && { return awaiter(); }

private:
    struct Awaiter {
        std::variant<detail::ChildAwaiter<T>, detail::OutcomeAwaiter<T>, detail::CancelledAwaiter> inner;
        bool await_ready() {
            return std::visit([](auto& a) { return a.await_ready(); }, inner);
        }
        template <detail::TaskPromiseType P>
        bool await_suspend(std::coroutine_handle<P> handle) {
            return std::visit(
                [&](auto& a) -> bool {
                    if constexpr (std::is_same_v<std::decay_t<decltype(a)>, detail::CancelledAwaiter>) {
                        return false;
                    } else {
                        return a.await_suspend(handle);
                    }
                },
                inner);
        }
        T await_resume() {
            if (auto* child = std::get_if<0>(&inner)) return child->await_resume();
            if (auto* started = std::get_if<1>(&inner)) return started->await_resume();
            throw CancellationError();
        }
    };

    Awaiter awaiter() {
        if (outcome_) return Awaiter{detail::OutcomeAwaiter<T>{outcome_}};
        if (!handle_) throw Error("Awaiting an empty task");
        if (std::exchange(awaited_, true))
            throw Error("A task that has not been started can be awaited only once");
        if (cancelledBeforeStart_) return Awaiter{detail::CancelledAwaiter{}};
        return Awaiter{detail::ChildAwaiter<T>{handle_}};
    }

    std::coroutine_handle<promise_type> handle_;
    std::shared_ptr<detail::Outcome<T>> outcome_;
    std::shared_ptr<detail::TaskContext> context_;
    bool cancelledBeforeStart_ = false;
    bool awaited_ = false;
};

template <class T>
Task<T> detail::TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}

// Whether the task running on this thread has been cancelled (false outside tasks).
bool isCancelled();
// Throws CancellationError when the current task has been cancelled.
void checkCancellation();
// The priority of the current task (medium outside tasks).
TaskPriority currentPriority();

// Moves the awaiting coroutine onto `executor`; later resumptions happen there too.
struct SwitchTo {
    std::shared_ptr<Executor> executor;

    bool await_ready() const noexcept { return false; }
    template <detail::TaskPromiseType P>
    bool await_suspend(std::coroutine_handle<P> handle) {
        auto& promise = handle.promise();
        const bool already = promise.executor == executor && executor->isCurrent();
        promise.executor = executor;
        if (already) return false;
        // An idle actor runs the coroutine here and now; it has suspended again or ended when this
        // returns, and touching the frame is no longer ours to do.
        if (executor->resumeHereIfIdle(handle)) return true;
        detail::resumeOn(executor, handle, promise.context);
        return true;
    }
    void await_resume() const noexcept {}
};

inline SwitchTo switchTo(std::shared_ptr<Executor> executor) {
    return SwitchTo{std::move(executor)};
}

// Lets other jobs of the executor run before the awaiting coroutine goes on.
struct Yield {
    bool await_ready() const noexcept { return false; }
    template <detail::TaskPromiseType P>
    void await_suspend(std::coroutine_handle<P> handle) {
        handle.promise().resumeLater(handle);
    }
    void await_resume() const noexcept {}
};

inline Yield yield() {
    return {};
}

// Runs `operation`; if the task is cancelled meanwhile, `onCancel` runs at once on the cancelling
// thread (or right away when it is already cancelled). It must not take locks the canceller holds.
template <class T>
Task<T> withTaskCancellationHandler(Task<T> operation, std::function<void()> onCancel) {
    auto& frame = co_await detail::ThisFrame{};
    auto context = frame.context;
    const auto id = context->addCancellationHandler(std::move(onCancel));
    struct Unregister {
        std::shared_ptr<detail::TaskContext> context;
        detail::TaskContext::HandlerId id;
        ~Unregister() { context->removeCancellationHandler(id); }
    } unregister{context, id};
    co_return co_await std::move(operation);
}

// Runs `task` to its end from plain code and returns its value. On the main thread it runs the main
// run loop meanwhile (the task starts there); elsewhere it starts the task on the global queue and
// blocks. Under a manual clock a task that sleeps never ends here: advance the clock instead.
template <class T>
T blockingWait(Task<T> task) {
    if (RunLoop::isMainThread()) {
        task.start(DispatchQueue::main());
        RunLoop::main()->runUntil([&] { return task.isDone(); });
        return task.result();
    }
    task.start(DispatchQueue::global());
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    auto wake = [&] {
        std::lock_guard lock(mutex);
        finished = true;
        done.notify_all();
    };
    task.whenDone(wake);
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return finished; });
    lock.unlock();
    return task.result();
}

}  // namespace platform

#include <Runtime/Sleep.h>
#include <Runtime/Timeout.h>
