#pragma once

#include <Utilities/RetryCondition.h>

namespace mirevan {

// 5xx answers (StatusCodeValidator::StatusCodeError with a code from 500 to 599).
RetryConditionPtr serverErrorRetryCondition();
// Offline, timed out and connection lost.
RetryConditionPtr connectionErrorRetryCondition();
// Either of the two: the condition of every retrying REST call.
RetryConditionPtr networkDefaultRetryCondition();

}  // namespace mirevan
