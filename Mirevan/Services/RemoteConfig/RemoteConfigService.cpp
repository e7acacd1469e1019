#include <Mirevan/Services/RemoteConfig/RemoteConfigService.h>

#include <KeyValueStorage/DevConfiguration.h>
#include <Logger/Logger.h>
#include <Services/RemoteConfig.h>

namespace mirevan {

using platform::services::RemoteConfig;

std::shared_ptr<RemoteConfigService> RemoteConfigService::shared() {
    static auto service = std::make_shared<RemoteConfigService>();
    return service;
}

RemoteConfigService::RemoteConfigService(RemoteConfig* remote)
    : remote_(remote ? *remote : RemoteConfig::shared()),
      adapter_(std::make_shared<RemoteConfigAdapter>(&remote_)) {}

platform::Task<void> RemoteConfigService::fetch() {
    // Read through DevStorage rather than DevConfiguration::shared(): the app target has a
    // DevConfiguration of its own for the logging settings.
    const DevStorage<bool> forceReload{std::string(DevConfiguration::Keys::remoteConfigForceReload), false};
    const double maxAge = forceReload.value() ? 0 : kMaxAge;
    const auto status = remote_.fetch(maxAge);
    if (status == RemoteConfig::FetchStatus::failure) {
        LogWarn("Remote config fetch failed");
    } else {
        remote_.activate();
    }
    state_ = remote_.remoteValues().empty() ? ConfigState::defaultValue : ConfigState::remote;
    co_return;
}

std::map<std::string, std::string> RemoteConfigService::currentValues() const {
    return remote_.remoteValues();
}

}  // namespace mirevan
