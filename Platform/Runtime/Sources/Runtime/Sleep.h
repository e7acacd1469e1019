#pragma once

#include <Runtime/Clock.h>
#include <Runtime/Task.h>

#include <atomic>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <memory>

namespace platform {
namespace detail {

// Suspends until a deadline on Clock::shared(), or ends at once with CancellationError when the task
// is cancelled. Timer, cancellation and the awaiter share one state; the first to finish it wins.
class SleepAwaiter {
public:
    explicit SleepAwaiter(double seconds) : nanoseconds_(std::trunc(seconds * 1e9)) {}
    explicit SleepAwaiter(std::uint64_t nanoseconds) : nanoseconds_(static_cast<double>(nanoseconds)) {}

    bool await_ready() const noexcept { return false; }

    template <TaskPromiseType P>
    bool await_suspend(std::coroutine_handle<P> handle) {
        const auto& promise = handle.promise();
        context_ = promise.context;
        if (context_->isCancelled()) {
            cancelled_ = true;
            return false;
        }
        // Whole nanoseconds, truncated; none at all for negative or NaN; for ever when too large.
        const double nanoseconds = nanoseconds_;
        if (!(nanoseconds > 0)) return false;
        const bool forever = nanoseconds >= 18446744073709551616.0;  // 2^64

        auto state = std::make_shared<State>();
        state->handle = handle;
        state->executor = promise.executor;
        state->context = promise.context;
        auto clock = Clock::shared();
        state->clock = clock;
        state_ = state;
        // Registered before the timer exists and outside any lock: it may run right here, and the
        // coroutine may then resume on another thread, so from here on only `state` is touched.
        const auto id = state->context->addCancellationHandler([state] { state->finish(true); });
        state->handlerId.store(id, std::memory_order_release);
        if (state->done.load(std::memory_order_acquire)) return true;
        const double deadline = forever ? INFINITY : clock->uptime() + nanoseconds / 1e9;
        const TimerId timer = clock->schedule(deadline, [state] { state->finish(false); });
        state->timer.store(timer, std::memory_order_release);
        if (state->cancelled.load(std::memory_order_acquire)) clock->cancel(timer);
        return true;
    }

    void await_resume() {
        if (state_) {
            // A cancelled task has dropped its handlers already.
            if (state_->cancelled.load(std::memory_order_acquire)) throw CancellationError();
            context_->removeCancellationHandler(state_->handlerId.load(std::memory_order_acquire));
            return;
        }
        if (cancelled_) throw CancellationError();
    }

private:
    struct State {
        std::atomic<bool> done{false};
        std::atomic<bool> cancelled{false};
        std::atomic<TimerId> timer{0};
        std::atomic<TaskContext::HandlerId> handlerId{0};
        std::coroutine_handle<> handle;
        std::shared_ptr<Executor> executor;
        std::shared_ptr<TaskContext> context;
        std::weak_ptr<Clock> clock;  // a sleeper does not keep a discarded clock alive

        void finish(bool byCancellation) {
            if (done.exchange(true, std::memory_order_acq_rel)) return;
            cancelled.store(byCancellation, std::memory_order_release);
            if (byCancellation) {
                auto id = timer.load(std::memory_order_acquire);
                if (auto strong = clock.lock(); strong && id) strong->cancel(id);
            }
            resumeOn(executor, handle, context);
        }
    };

    double nanoseconds_;
    bool cancelled_ = false;
    std::shared_ptr<TaskContext> context_;
    std::shared_ptr<State> state_;
};

}  // namespace detail

// Suspends the task for `seconds` on Clock::shared() (truncated to whole nanoseconds; no wait for
// zero, negative or NaN). Throws CancellationError at once when the task is or gets cancelled.
inline Task<void> sleep(double seconds) {
    co_await detail::SleepAwaiter(seconds);
}

inline Task<void> sleepNanoseconds(std::uint64_t nanoseconds) {
    co_await detail::SleepAwaiter(nanoseconds);
}

// Whole seconds; an exact match, so `sleep(2)` never means the C library's sleep.
template <std::integral I>
Task<void> sleep(I seconds) {
    return sleep(static_cast<double>(seconds));
}

}  // namespace platform
