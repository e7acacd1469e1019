#pragma once

#include <Runtime/Diagnostics.h>
#include <Runtime/Error.h>
#include <Runtime/Task.h>

#include <atomic>
#include <functional>
#include <memory>

namespace platform {
namespace detail {

template <class T>
struct ContinuationState {
    std::atomic<bool> completed{false};  // the first of resume, error, cancellation and drop wins
    std::atomic<bool> armed{false};      // handshake with the awaiter's await_suspend
    std::atomic<bool> resumedByCaller{false};
    std::atomic<bool> cancelled{false};
    TaskResult<T> result;
    std::coroutine_handle<> handle;
    std::shared_ptr<Executor> executor;
    std::shared_ptr<TaskContext> context;

    template <class Fill>
    bool complete(Fill&& fill) {
        if (completed.exchange(true, std::memory_order_acq_rel)) return false;
        fill(result);
        // Second of this and await_suspend resumes the coroutine; await_suspend going second goes on inline.
        if (armed.exchange(true, std::memory_order_acq_rel)) resumeOn(executor, handle, context);
        return true;
    }

    void cancel() {
        complete([this](TaskResult<T>& r) {
            cancelled.store(true, std::memory_order_release);
            r.setError(std::make_exception_ptr(CancellationError()));
        });
    }
};

// Shared by the copies of one Continuation; its end without a resume is a misuse we report and mend.
template <class T>
struct ContinuationOwner {
    explicit ContinuationOwner(std::shared_ptr<ContinuationState<T>> s) : state(std::move(s)) {}
    ContinuationOwner(const ContinuationOwner&) = delete;
    ContinuationOwner& operator=(const ContinuationOwner&) = delete;

    std::shared_ptr<ContinuationState<T>> state;
    ~ContinuationOwner() {
        state->complete([](TaskResult<T>& r) {
            reportDiagnostic(DiagnosticLevel::error, "A continuation was dropped without being resumed");
            r.setError(std::make_exception_ptr(Error("The continuation was dropped without being resumed")));
        });
    }
};

}  // namespace detail

// The resumable end of withContinuation: resume it exactly once, from any thread. A second resume is
// reported and ignored; dropping every copy without resuming is reported and ends the await with an
// Error. Once the awaiting task is cancelled the await ends at once with CancellationError and a later
// resume is ignored quietly (not so for withContinuationIgnoringCancellation).
template <class T>
class Continuation {
public:
    explicit Continuation(std::shared_ptr<detail::ContinuationOwner<T>> owner) : owner_(std::move(owner)) {}

    template <class U = T>
    requires(!std::is_void_v<U>) void resume(U value) const {
        finish([&](detail::TaskResult<T>& r) { r.setValue(std::move(value)); });
    }

    void resume() const requires std::is_void_v<T> {
        finish([](detail::TaskResult<T>& r) { r.setValue(); });
    }

    void resumeThrowing(std::exception_ptr error) const {
        finish([&](detail::TaskResult<T>& r) { r.setError(std::move(error)); });
    }

    template <class E>
    void resumeThrowing(E error) const {
        resumeThrowing(std::make_exception_ptr(std::move(error)));
    }

    bool isCancelled() const { return owner_->state->cancelled.load(std::memory_order_acquire); }

private:
    template <class Fill>
    void finish(Fill&& fill) const {
        auto& state = *owner_->state;
        const bool again = state.resumedByCaller.exchange(true, std::memory_order_acq_rel);
        if (state.complete(std::forward<Fill>(fill))) return;
        if (again) reportDiagnostic(DiagnosticLevel::error, "A continuation was resumed more than once");
    }

    std::shared_ptr<detail::ContinuationOwner<T>> owner_;
};

namespace detail {

template <class T, bool Cancellable = true>
class ContinuationAwaiter {
public:
    explicit ContinuationAwaiter(std::function<void(Continuation<T>)> body) : body_(std::move(body)) {}

    bool await_ready() const noexcept { return false; }

    template <TaskPromiseType P>
    bool await_suspend(std::coroutine_handle<P> handle) {
        const auto& promise = handle.promise();
        auto state = std::make_shared<ContinuationState<T>>();
        state->handle = handle;
        state->executor = promise.executor;
        state->context = promise.context;
        state_ = state;
        auto body = std::move(body_);
        // Outside any lock: the handler may run right here. Nothing resumes the coroutine before the
        // `armed` handshake below, so the awaiter may still be written until then.
        if constexpr (Cancellable) {
            const auto id = state->context->addCancellationHandler([state] { state->cancel(); });
            handlerId_ = id;
        }
        if (!state->completed.load(std::memory_order_acquire)) {
            // Kept past the catch, so a throwing body ends the await with its error, not as a drop.
            Continuation<T> kept(std::make_shared<ContinuationOwner<T>>(state));
            try {
                body(kept);
            } catch (...) {
                auto error = std::current_exception();
                state->complete([&](TaskResult<T>& r) { r.setError(error); });
            }
        }
        return !state->armed.exchange(true, std::memory_order_acq_rel);
    }

    T await_resume() {
        if (Cancellable && !state_->cancelled.load(std::memory_order_acquire))
            state_->context->removeCancellationHandler(handlerId_);
        return state_->result.take();
    }

private:
    std::function<void(Continuation<T>)> body_;
    std::shared_ptr<ContinuationState<T>> state_;
    TaskContext::HandlerId handlerId_ = 0;
};

}  // namespace detail

// Suspends the task and calls `body` with a continuation that some callback later resumes with the
// value (or an error). Bridges callback-style code into tasks.
template <class T = void>
Task<T> withContinuation(std::function<void(Continuation<T>)> body) {
    co_return co_await detail::ContinuationAwaiter<T>(std::move(body));
}

// As withContinuation, but the await ends only when the continuation is resumed (or dropped), even
// after the task is cancelled: for a caller that keeps its place in a line and looks at its
// cancellation when its turn comes.
template <class T = void>
Task<T> withContinuationIgnoringCancellation(std::function<void(Continuation<T>)> body) {
    co_return co_await detail::ContinuationAwaiter<T, false>(std::move(body));
}

template <class T = void>
Task<T> withCheckedContinuation(std::function<void(Continuation<T>)> body) {
    return withContinuation<T>(std::move(body));
}

template <class T = void>
Task<T> withCheckedThrowingContinuation(std::function<void(Continuation<T>)> body) {
    return withContinuation<T>(std::move(body));
}

}  // namespace platform
