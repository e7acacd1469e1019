#pragma once

#include <Runtime/Error.h>
#include <Runtime/Sleep.h>
#include <Runtime/Task.h>

#include <functional>
#include <memory>
#include <optional>

namespace mirevan {
namespace time_limit_detail {

inline platform::Task<void> timer(double seconds) {
    co_await platform::sleep(seconds);
}

template <class T>
platform::Task<T> runThenStopTimer(std::function<platform::Task<T>()> operation,
                                   std::shared_ptr<platform::Task<void>> timer) {
    struct StopTimer {
        std::shared_ptr<platform::Task<void>> timer;
        ~StopTimer() { timer->cancel(); }
    } stop{std::move(timer)};
    co_return co_await operation();
}

}  // namespace time_limit_detail

// Runs `operation` and returns its value or error, or throws platform::TimeoutError when it has
// not ended within `seconds` (the operation is then cancelled when `cancelOnTimeout`, else it runs
// on unobserved). The operation and its timer are tasks of their own: cancelling the caller
// cancels neither, and the caller waits for the first of the two to end.
template <class T>
platform::Task<T> withTimeout(double seconds, bool cancelOnTimeout,
                              std::function<platform::Task<T>()> operation) {
    auto timer = std::make_shared<platform::Task<void>>(time_limit_detail::timer(seconds));
    timer->start();
    auto work = time_limit_detail::runThenStopTimer<T>(std::move(operation), timer);
    work.start();
    bool timedOut = false;
    try {
        co_await *timer;
        timedOut = true;
    } catch (const platform::CancellationError&) {
    }
    if (timedOut) {
        if (cancelOnTimeout) work.cancel();
        throw platform::TimeoutError();
    }
    if (platform::isCancelled()) throw platform::CancellationError();
    co_return co_await work;
}

// The same, started at once as a task of its own; await the returned task for the outcome.
template <class T>
platform::Task<T> startWithTimeout(double seconds, bool cancelOnTimeout,
                                   std::function<platform::Task<T>()> operation,
                                   std::optional<platform::TaskPriority> priority = std::nullopt) {
    auto task = withTimeout<T>(seconds, cancelOnTimeout, std::move(operation));
    task.start(nullptr, priority);
    return task;
}

}  // namespace mirevan
