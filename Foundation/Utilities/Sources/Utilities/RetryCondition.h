#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace mirevan {

// Whether the error of a failed run may be retried.
class RetryCondition {
public:
    virtual ~RetryCondition() = default;
    virtual bool shouldRetry(const std::exception_ptr& error) const = 0;

    static std::shared_ptr<const RetryCondition> always();
    static std::shared_ptr<const RetryCondition> never();
};

using RetryConditionPtr = std::shared_ptr<const RetryCondition>;

class BlockRetryCondition final : public RetryCondition {
public:
    using Condition = std::function<bool(const std::exception_ptr&)>;

    explicit BlockRetryCondition(Condition condition) : condition_(std::move(condition)) {}
    bool shouldRetry(const std::exception_ptr& error) const override { return condition_(error); }

private:
    Condition condition_;
};

// True at the first member that answers true (the rest are not asked); false when none does.
class RetryConditionList final : public RetryCondition {
public:
    explicit RetryConditionList(std::vector<RetryConditionPtr> conditions)
        : conditions_(std::move(conditions)) {}
    bool shouldRetry(const std::exception_ptr& error) const override;

private:
    std::vector<RetryConditionPtr> conditions_;
};

}  // namespace mirevan
