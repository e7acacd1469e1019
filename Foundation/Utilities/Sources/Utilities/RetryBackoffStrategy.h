#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace mirevan {

// How many seconds to wait before retry number n (1 for the first retry, i.e. the second run).
class RetryBackoffStrategy {
public:
    virtual ~RetryBackoffStrategy() = default;
    virtual double delay(std::int64_t forAttempt) const = 0;

    static std::shared_ptr<const RetryBackoffStrategy> fibonacci();
    static std::shared_ptr<const RetryBackoffStrategy> exponential();
};

// 1, 2, 3, 5, 8, 13, … seconds; 0 for n ≤ 0. Terms beyond the 64-bit range stay at its maximum.
class FibonacciBackoff final : public RetryBackoffStrategy {
public:
    double delay(std::int64_t forAttempt) const override;
};

// 2^n seconds: 2, 4, 8, …; 1 for n = 0 and fractions below.
class ExponentialBackoff final : public RetryBackoffStrategy {
public:
    double delay(std::int64_t forAttempt) const override;
};

// The same number of seconds before every retry; 0 for n ≤ 0.
class ConstantBackoff final : public RetryBackoffStrategy {
public:
    explicit ConstantBackoff(double seconds) : seconds_(seconds) {}
    double delay(std::int64_t forAttempt) const override;

private:
    double seconds_;
};

// Element n of the list (from 1), its last element past the end; 0 for n ≤ 0 or an empty list.
class PerAttemptBackoff final : public RetryBackoffStrategy {
public:
    explicit PerAttemptBackoff(std::vector<double> seconds) : seconds_(std::move(seconds)) {}
    double delay(std::int64_t forAttempt) const override;

private:
    std::vector<double> seconds_;
};

}  // namespace mirevan
