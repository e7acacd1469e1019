#pragma once

#include <Utilities/RetryBackoffStrategy.h>
#include <Utilities/RetryCondition.h>

#include <Runtime/Error.h>
#include <Runtime/Sleep.h>
#include <Runtime/Task.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

namespace mirevan {

// Runs an asynchronous operation again after failures, under an attempt limit, a back-off and a
// retry condition.
struct RetryTask {
    struct Strategy {
        // Retries allowed after the first run: 10 means up to 11 runs.
        std::int64_t maxAttempts;
        std::shared_ptr<const RetryBackoffStrategy> backoff;

        // 10 retries with Fibonacci back-off.
        static Strategy defaultStrategy() { return {10, std::make_shared<FibonacciBackoff>()}; }
    };

    // After a failure: a cancelled task ends with CancellationError; past the limit, or when the
    // condition refuses, the operation's own error ends the loop; otherwise it sleeps the back-off
    // (cancellable) and runs the operation again. The loop never wraps or changes an error.
    template <class T>
    static platform::Task<T> run(Strategy strategy, RetryConditionPtr condition,
                                 std::function<platform::Task<T>()> operation) {
        std::int64_t attempt = 0;
        while (true) {
            std::exception_ptr error;
            try {
                if constexpr (std::is_void_v<T>) {
                    co_await operation();
                    co_return;
                } else {
                    co_return co_await operation();
                }
            } catch (...) {
                error = std::current_exception();
            }
            if (platform::isCancelled()) throw platform::CancellationError();
            const std::int64_t next = attempt + 1;
            if (next > strategy.maxAttempts || !condition->shouldRetry(error)) {
                std::rethrow_exception(error);
            }
            co_await platform::sleep(strategy.backoff->delay(next));
            attempt = next;
        }
    }

    template <class T>
    static platform::Task<T> run(std::function<platform::Task<T>()> operation) {
        return run<T>(Strategy::defaultStrategy(), RetryCondition::always(), std::move(operation));
    }
};

}  // namespace mirevan
