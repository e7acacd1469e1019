#include <Networking/NetworkRetryConditions.h>
#include <Networking/ResponseValidator.h>

#include <Core/ErrorObject.h>

namespace mirevan {

RetryConditionPtr serverErrorRetryCondition() {
    return std::make_shared<BlockRetryCondition>([](const std::exception_ptr& error) {
        const auto status = platform::errorAs<StatusCodeValidator::StatusCodeError>(error);
        return status && status->code >= 500 && status->code <= 599;
    });
}

RetryConditionPtr connectionErrorRetryCondition() {
    return std::make_shared<BlockRetryCondition>([](const std::exception_ptr& error) {
        using platform::URLError;
        const auto e = platform::errorAs<platform::ErrorObject>(error);
        return e && e->domain() == platform::kURLErrorDomain &&
               (e->code() == URLError::notConnectedToInternet || e->code() == URLError::timedOut ||
                e->code() == URLError::networkConnectionLost);
    });
}

RetryConditionPtr networkDefaultRetryCondition() {
    return std::make_shared<RetryConditionList>(
        std::vector<RetryConditionPtr>{serverErrorRetryCondition(), connectionErrorRetryCondition()});
}

}  // namespace mirevan
