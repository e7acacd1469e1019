#include <Utilities/RetryBackoffStrategy.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mirevan {

std::shared_ptr<const RetryBackoffStrategy> RetryBackoffStrategy::fibonacci() {
    return std::make_shared<FibonacciBackoff>();
}

std::shared_ptr<const RetryBackoffStrategy> RetryBackoffStrategy::exponential() {
    return std::make_shared<ExponentialBackoff>();
}

double FibonacciBackoff::delay(std::int64_t forAttempt) const {
    if (forAttempt <= 0) return 0;
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t previous = 1;  // f(0) in this numbering, so that f(2) = 2
    std::int64_t current = 1;
    for (std::int64_t n = 1; n < forAttempt; ++n) {
        const std::int64_t next = current > kMax - previous ? kMax : current + previous;
        previous = current;
        current = next;
        if (current == kMax) break;
    }
    return static_cast<double>(current);
}

double ExponentialBackoff::delay(std::int64_t forAttempt) const {
    const auto exponent = static_cast<int>(std::clamp<std::int64_t>(forAttempt, -2000, 2000));
    return std::ldexp(1.0, exponent);
}

double ConstantBackoff::delay(std::int64_t forAttempt) const {
    return forAttempt <= 0 ? 0 : seconds_;
}

double PerAttemptBackoff::delay(std::int64_t forAttempt) const {
    if (forAttempt <= 0 || seconds_.empty()) return 0;
    const auto index = static_cast<std::uint64_t>(forAttempt - 1);
    return index < seconds_.size() ? seconds_[index] : seconds_.back();
}

}  // namespace mirevan
