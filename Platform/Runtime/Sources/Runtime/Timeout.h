#pragma once

#include <Runtime/Clock.h>
#include <Runtime/Task.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace platform {
namespace detail {

// Waits for a started task's outcome or a deadline, whichever comes first; yields whether the task
// finished in time.
template <class T>
class DeadlineAwaiter {
public:
    DeadlineAwaiter(std::shared_ptr<Outcome<T>> outcome, double seconds)
        : outcome_(std::move(outcome)), seconds_(seconds) {}

    bool await_ready() const { return outcome_->isDone(); }

    template <TaskPromiseType P>
    bool await_suspend(std::coroutine_handle<P> handle) {
        const auto& promise = handle.promise();
        auto state = std::make_shared<State>();
        state->handle = handle;
        state->executor = promise.executor;
        state->context = promise.context;
        auto clock = Clock::shared();
        state->clock = clock;
        state_ = state;
        const TimerId timer = clock->schedule(clock->uptime() + std::max(0.0, seconds_),
                                              [state] { state->finish(true, true); });
        state->timer.store(timer, std::memory_order_release);
        // From here on the coroutine may resume on another thread: only locals are touched.
        auto outcome = outcome_;
        if (!outcome->subscribe([state] { state->finish(false, true); })) {
            return !state->finish(false, false);
        }
        return true;
    }

    bool await_resume() const { return !state_ || !state_->timedOut.load(std::memory_order_acquire); }

private:
    struct State {
        std::atomic<bool> done{false};
        std::atomic<bool> timedOut{false};
        std::atomic<TimerId> timer{0};
        std::coroutine_handle<> handle;
        std::shared_ptr<Executor> executor;
        std::shared_ptr<TaskContext> context;
        std::weak_ptr<Clock> clock;  // a waiter does not keep a discarded clock alive

        // Returns whether this call won.
        bool finish(bool byTimer, bool resume) {
            if (done.exchange(true, std::memory_order_acq_rel)) return false;
            timedOut.store(byTimer, std::memory_order_release);
            if (auto strong = clock.lock(); strong && !byTimer)
                strong->cancel(timer.load(std::memory_order_acquire));
            if (resume) resumeOn(executor, handle, context);
            return true;
        }
    };

    std::shared_ptr<Outcome<T>> outcome_;
    double seconds_;
    std::shared_ptr<State> state_;
};

}  // namespace detail

// Runs `operation` as a child task (cancelled with the caller) and returns its value or error. When it
// has not finished after `seconds` on Clock::shared(), throws TimeoutError at once; the operation is
// cancelled then unless `cancelOnTimeout` is false, in which case it runs on unobserved.
template <class T>
Task<T> withTimeout(double seconds, Task<T> operation, bool cancelOnTimeout = true) {
    auto& frame = co_await detail::ThisFrame{};
    auto context = detail::TaskContext::makeChild(frame.context);
    auto outcome = std::make_shared<detail::Outcome<T>>();
    detail::drive<T>(std::move(operation), outcome).start(frame.executor, context);
    const bool finished = co_await detail::DeadlineAwaiter<T>(outcome, seconds);
    if (!finished) {
        if (cancelOnTimeout) context->cancel();
        throw TimeoutError();
    }
    co_return outcome->take();
}

}  // namespace platform
