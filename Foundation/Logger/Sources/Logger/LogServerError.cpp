#include <Logger/LogServerError.h>

#include <Core/ErrorObject.h>

#include <algorithm>
#include <array>

namespace mirevan {
namespace {

bool isConnectionProblem(const platform::ErrorObject& error) {
    using platform::POSIXErrorCode;
    using platform::URLError;
    constexpr std::array urlCodes{URLError::notConnectedToInternet, URLError::timedOut,
                                  URLError::networkConnectionLost,  URLError::cannotConnectToHost,
                                  URLError::cannotFindHost,         URLError::cancelled};
    constexpr std::array posixCodes{POSIXErrorCode::networkUnreachable, POSIXErrorCode::socketNotConnected,
                                    POSIXErrorCode::timedOut, POSIXErrorCode::hostUnreachable,
                                    POSIXErrorCode::networkDown};
    const auto has = [&](const auto& codes) {
        return std::find(codes.begin(), codes.end(), error.code()) != codes.end();
    };
    if (error.domain() == platform::kURLErrorDomain) return has(urlCodes);
    if (error.domain() == platform::kPOSIXErrorDomain) return has(posixCodes);
    return false;
}

}  // namespace

void LogServerError(const std::exception& error, LogLocation location) {
    const auto* object = dynamic_cast<const platform::ErrorObject*>(&error);
    if (object && isConnectionProblem(*object)) return;
    const auto message = [&] {
        return "Network operation failed with error: " +
               (object ? object->localizedDescription() : std::string(error.what()));
    };
    Logger::shared().log(LogLevelFlag::error, message, std::nullopt, location.file_name(),
                         location.function_name(), location.line());
}

}  // namespace mirevan
