#include <MirevanApi/ApiResponseValidator.h>

namespace mirevan {

void ApiResponseValidator::validate(const HttpResponse& response) const {
    const auto status = response.statusCode;
    if (status >= 200 && status <= 399) return;
    if (status >= 400 && status <= 499) {
        if (auto error = errorDecoder->decode(response)) std::rethrow_exception(error);
    }
    throw StatusCodeValidator::StatusCodeError(status);
}

}  // namespace mirevan
