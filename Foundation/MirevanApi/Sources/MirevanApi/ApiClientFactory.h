#pragma once

#include <MirevanApi/AnalyticsEvent.h>
#include <MirevanApi/ApiAccessibilityTracker.h>
#include <MirevanApi/HttpLoggerDefaults.h>
#include <MirevanApi/MirevanApiEnvironment.h>
#include <MirevanApi/UnauthorizedApiClient.h>
#include <MirevanApi/UserAuthIdentity.h>

#include <Networking/HttpClient.h>

#include <functional>
#include <memory>
#include <optional>

namespace mirevan {

// Info-dictionary key of the request-hash prefix, a value the backend expects.
inline constexpr const char* kRequestHashPrefixInfoKey = "MirevanRequestHashPrefix";

// Makes the application's REST clients: authorized ones that sign requests with the user's
// identity and log out on 401, and the pre-login one. Each call makes a new, independent client;
// all of them report failures to the factory's one tracker.
class ApiClientFactory {
public:
    // `requestHashPrefix` absent: read from the main bundle's info under kRequestHashPrefixInfoKey.
    ApiClientFactory(MirevanApiEnvironment env, std::string deviceId, AnalyticsTrack track = {},
                     std::optional<std::string> requestHashPrefix = std::nullopt);

    std::shared_ptr<ApiClientProtocol> makeAuthorizedClient(UserAuthIdentity userIdentity,
                                                            std::function<void()> logout);
    std::shared_ptr<UnauthorizedApiClientProtocol> makeUnauthorizedClient();

    const HttpHeaders& staticHttpHeaders();
    // MD5 (lowercase hex) of the prefix followed by the device id.
    std::string requestHash() const;
    const std::shared_ptr<ApiAccessibilityTracker>& accessibilityTracker() const {
        return accessibilityTracker_;
    }

private:
    std::shared_ptr<HttpClient::Builder> makeBaseBuilder(HttpLogger::LogComponents logComponents);

    std::shared_ptr<const MirevanApiEnvironment> env_;
    std::shared_ptr<ApiAccessibilityTracker> accessibilityTracker_;
    std::string deviceId_;
    std::string requestHashPrefix_;
    std::optional<HttpHeaders> staticHttpHeaders_;
};

}  // namespace mirevan
