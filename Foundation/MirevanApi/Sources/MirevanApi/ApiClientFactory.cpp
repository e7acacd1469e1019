#include <MirevanApi/ApiClientFactory.h>
#include <MirevanApi/AuthorizationPlugin.h>
#include <MirevanApi/UnauthorizedInterceptor.h>

#include <Networking/ApiClient.h>
#include <Networking/AppInfo.h>

#include <Core/DeviceInfo.h>
#include <Core/Digest.h>
#include <Logger/Logger.h>

namespace mirevan {

namespace {
std::string configuredHashPrefix() {
    auto prefix = AppInfo::infoValue(kRequestHashPrefixInfoKey);
    if (!prefix)
        LogWarn([] { return std::string("The request-hash prefix is not configured"); },
                LogCategoryFlag::network);
    return prefix.value_or("");
}
}  // namespace

ApiClientFactory::ApiClientFactory(MirevanApiEnvironment env, std::string deviceId, AnalyticsTrack track,
                                   std::optional<std::string> requestHashPrefix)
    : env_(std::make_shared<MirevanApiEnvironment>(std::move(env))),
      accessibilityTracker_(std::make_shared<ApiAccessibilityTracker>(std::move(track))),
      deviceId_(std::move(deviceId)),
      requestHashPrefix_(requestHashPrefix ? std::move(*requestHashPrefix) : configuredHashPrefix()) {}

std::string ApiClientFactory::requestHash() const {
    return platform::md5Hex(requestHashPrefix_ + deviceId_);
}

const HttpHeaders& ApiClientFactory::staticHttpHeaders() {
    if (!staticHttpHeaders_) {
        staticHttpHeaders_ = HttpHeaders{
            {HttpHeaderKey::accept(), "application/json"},
            {"X-Device-Type", "ios"},
            {"X-Device-Id", deviceId_},
            {"X-Device", platform::DeviceInfo::model()},
            {"X-App-Version", AppInfo::version()},
            {"X-Os-Version", platform::DeviceInfo::systemVersion()},
            {"X-Timestamp-Hash", requestHash()},
        };
    }
    return *staticHttpHeaders_;
}

std::shared_ptr<HttpClient::Builder> ApiClientFactory::makeBaseBuilder(
    HttpLogger::LogComponents logComponents) {
    auto builder = HttpClient::Builder::make();
    builder->add(makeDefaultHttpLogger(logComponents));
    builder->modifyRequest(staticHttpHeaders());
    builder->add(std::make_shared<ApiAccessibilityPlugin>(accessibilityTracker_));
    return builder;
}

std::shared_ptr<ApiClientProtocol> ApiClientFactory::makeAuthorizedClient(UserAuthIdentity userIdentity,
                                                                          std::function<void()> logout) {
    auto builder = makeBaseBuilder(HttpLogger::LogComponents::all());
    builder->add(std::make_shared<AuthorizationPlugin>(userIdentity));
    builder->add(std::make_shared<UnauthorizedInterceptor>(std::move(logout), userIdentity));
    return std::make_shared<ApiClient>(env_, builder->build());
}

std::shared_ptr<UnauthorizedApiClientProtocol> ApiClientFactory::makeUnauthorizedClient() {
    auto builder = makeBaseBuilder(HttpLogger::LogComponents::headers());
    return std::make_shared<UnauthorizedApiClientProtocol>(
        std::make_shared<ApiClient>(env_, builder->build()));
}

const MirevanApiEnvironment& MirevanApiEnvironment::production() {
    static const auto& value = *new MirevanApiEnvironment("api.mirevan.app");
    return value;
}

const MirevanApiEnvironment& MirevanApiEnvironment::japan() {
    static const auto& value = *new MirevanApiEnvironment("jp.api.mirevan.app");
    return value;
}

}  // namespace mirevan
