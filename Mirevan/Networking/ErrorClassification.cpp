#include <Mirevan/Networking/ErrorClassification.h>

#include <Mirevan/Networking/NetworkLoader/QZHTTPClient.h>

#include <Networking/ResponseValidator.h>

#include <Core/ErrorObject.h>

#include <algorithm>
#include <array>
#include <charconv>

namespace mirevan {
namespace {

const platform::ErrorObject* asErrorObject(const std::exception& error) {
    return dynamic_cast<const platform::ErrorObject*>(&error);
}

}  // namespace

bool isNetworkConnectionError(const std::exception& error) {
    using platform::POSIXErrorCode;
    using platform::URLError;
    const auto* object = asErrorObject(error);
    if (!object) return false;
    constexpr std::array urlCodes{URLError::notConnectedToInternet,
                                  URLError::timedOut,
                                  URLError::networkConnectionLost,
                                  URLError::cannotConnectToHost,
                                  URLError::cannotFindHost,
                                  URLError::dataNotAllowed,
                                  URLError::cancelled};
    constexpr std::array posixCodes{POSIXErrorCode::networkUnreachable, POSIXErrorCode::socketNotConnected,
                                    POSIXErrorCode::timedOut, POSIXErrorCode::hostUnreachable,
                                    POSIXErrorCode::networkDown};
    const auto has = [&](const auto& codes) {
        return std::ranges::find(codes, object->code()) != codes.end();
    };
    if (object->domain() == platform::kURLErrorDomain) return has(urlCodes);
    if (object->domain() == platform::kPOSIXErrorDomain) return has(posixCodes);
    return false;
}

bool isUrlCancellationError(const std::exception& error) {
    const auto* object = asErrorObject(error);
    return object && object->is(platform::kURLErrorDomain, platform::URLError::cancelled);
}

bool hasServerErrorCode6(const std::exception& error) {
    const auto* object = asErrorObject(error);
    if (!object) return false;
    const auto value = object->userInfoValue(kQZErrorServerErrorCodeKey);
    if (!value) return false;
    long long code = 0;
    const auto* end = value->data() + value->size();
    const auto [rest, failure] = std::from_chars(value->data(), end, code);
    return failure == std::errc() && rest == end && code == 6;
}

bool isHttpStatusCodeError(const std::exception& error, std::int64_t statusCode) {
    const auto* statusError = dynamic_cast<const StatusCodeValidator::StatusCodeError*>(&error);
    return statusError && statusError->code == statusCode;
}

}  // namespace mirevan
