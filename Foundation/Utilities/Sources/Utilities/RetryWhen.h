#pragma once

#include <Utilities/PublisherOperators.h>
#include <Utilities/RetryCondition.h>
#include <Utilities/RetryTask.h>

#include <Reactive/AnyPublisher.h>
#include <Reactive/ErrorOperators.h>
#include <Reactive/Fail.h>
#include <Reactive/FlatMapOperators.h>
#include <Reactive/Just.h>
#include <Reactive/Never.h>
#include <Reactive/Scheduler.h>
#include <Reactive/TimingOperators.h>

#include <cstdint>
#include <exception>
#include <type_traits>

namespace mirevan::Publishers {

// Subscribes to the upstream again after it fails: waits the back-off of the retry on the main
// queue, then asks the condition (on the main thread) whether the error is worth another try.
// Up to `strategy.maxAttempts` retries; the subscriber gets the values of every attempt and in the
// end the finish of a successful attempt or the last error, unchanged. Each retry builds the next
// value with the next count, so subscribers count their retries independently.
template <platform::Publisher Upstream>
struct RetryWhen {
    using Output = typename Upstream::Output;
    using Failure = typename Upstream::Failure;

    Upstream upstream;
    std::int64_t attemptsCount = 0;
    RetryTask::Strategy strategy;
    RetryConditionPtr condition;

    void subscribe(platform::SubscriberPtr<Output, Failure> subscriber) const {
        const RetryWhen self = *this;
        auto recovering =
            upstream | platform::catchError([self](const Failure& error) { return self.recovery(error); });
        recovering.subscribe(std::move(subscriber));
    }

private:
    using Erased = platform::AnyPublisher<Output, Failure>;

    Erased recovery(const Failure& error) const {
        const std::int64_t retry = attemptsCount + 1;
        if (strategy.maxAttempts < retry) return Erased(platform::Fail<Output, Failure>(error));
        const RetryWhen self = *this;
        return platform::eraseToAnyPublisher(
            operators_detail::just<platform::Void, Failure>(platform::Void{}) |
            platform::delay(strategy.backoff->delay(retry), platform::Scheduler::main()) |
            platform::flatMap([self, error, retry](platform::Void) -> Erased {
                if (!self.condition->shouldRetry(asException(error))) {
                    return Erased(platform::Fail<Output, Failure>(error));
                }
                RetryWhen next = self;
                next.attemptsCount = retry;
                return Erased(std::move(next));
            }));
    }

    static std::exception_ptr asException(const Failure& error) {
        if constexpr (std::is_same_v<Failure, std::exception_ptr>) {
            return error;
        } else {
            return std::make_exception_ptr(error);
        }
    }
};

}  // namespace mirevan::Publishers

namespace mirevan {

// `publisher | retry(RetryCondition::always(), {10, RetryBackoffStrategy::fibonacci()})`.
inline auto retry(RetryConditionPtr condition, RetryTask::Strategy strategy) {
    return platform::makePipeOperator(
        [condition = std::move(condition), strategy = std::move(strategy)](auto upstream) {
            return Publishers::RetryWhen<decltype(upstream)>{std::move(upstream), 0, strategy, condition};
        });
}

}  // namespace mirevan
