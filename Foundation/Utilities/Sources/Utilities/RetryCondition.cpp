#include <Utilities/RetryCondition.h>

namespace mirevan {

std::shared_ptr<const RetryCondition> RetryCondition::always() {
    static const auto condition =
        std::make_shared<const BlockRetryCondition>([](const std::exception_ptr&) { return true; });
    return condition;
}

std::shared_ptr<const RetryCondition> RetryCondition::never() {
    static const auto condition =
        std::make_shared<const BlockRetryCondition>([](const std::exception_ptr&) { return false; });
    return condition;
}

bool RetryConditionList::shouldRetry(const std::exception_ptr& error) const {
    for (const auto& condition : conditions_) {
        if (condition->shouldRetry(error)) return true;
    }
    return false;
}

}  // namespace mirevan
