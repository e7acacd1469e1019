#include <Networking/NetworkRetryConditions.h>
#include <Networking/ResponseValidator.h>

#include <Core/ErrorObject.h>

namespace mirevan {

RetryConditionPtr serverErrorRetryCondition() {
    return std::make_shared<BlockRetryCondition>([](const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const StatusCodeValidator::StatusCodeError& e) {
            return e.code >= 500 && e.code <= 599;
        } catch (...) {
            return false;
        }
    });
}

RetryConditionPtr connectionErrorRetryCondition() {
    return std::make_shared<BlockRetryCondition>([](const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const platform::ErrorObject& e) {
            using platform::URLError;
            return e.domain() == platform::kURLErrorDomain &&
                   (e.code() == URLError::notConnectedToInternet || e.code() == URLError::timedOut ||
                    e.code() == URLError::networkConnectionLost);
        } catch (...) {
            return false;
        }
    });
}

RetryConditionPtr networkDefaultRetryCondition() {
    return std::make_shared<RetryConditionList>(
        std::vector<RetryConditionPtr>{serverErrorRetryCondition(), connectionErrorRetryCondition()});
}

}  // namespace mirevan
