#include <Networking/ResponseValidator.h>

namespace mirevan {

std::string localizedStringForStatusCode(std::int64_t code) {
    switch (code) {
        case 200:
            return "no error";
        case 201:
            return "created";
        case 204:
            return "no content";
        case 301:
            return "moved permanently";
        case 302:
            return "found";
        case 304:
            return "not modified";
        case 400:
            return "bad request";
        case 401:
            return "unauthorized";
        case 403:
            return "forbidden";
        case 404:
            return "not found";
        case 405:
            return "method not allowed";
        case 408:
            return "request timed out";
        case 409:
            return "conflict";
        case 410:
            return "no longer exists";
        case 413:
            return "request too large";
        case 422:
            return "unprocessable entity";
        case 429:
            return "too many requests";
        case 500:
            return "internal server error";
        case 501:
            return "unimplemented";
        case 502:
            return "bad gateway";
        case 503:
            return "service unavailable";
        case 504:
            return "gateway timed out";
        default:
            break;
    }
    if (code >= 100 && code < 200) return "informational";
    if (code >= 200 && code < 300) return "success";
    if (code >= 300 && code < 400) return "redirected";
    if (code >= 400 && code < 500) return "client error";
    if (code >= 500 && code < 600) return "server error";
    return "server error";
}

StatusCodeValidator::StatusCodeError::StatusCodeError(std::int64_t code)
    : platform::Error("Bad response: " + localizedStringForStatusCode(code)), code(code) {}

void StatusCodeValidator::validate(const HttpResponse& response) const {
    if (response.statusCode < 200 || response.statusCode > 399) throw StatusCodeError(response.statusCode);
}

}  // namespace mirevan
