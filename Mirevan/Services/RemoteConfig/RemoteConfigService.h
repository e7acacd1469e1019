#pragma once

#include <Mirevan/Services/RemoteConfig/RemoteConfigAdapter.h>

#include <Runtime/Task.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>

namespace platform::services {
class RemoteConfig;
}

namespace mirevan {

// Fetches and activates the remote configuration. Values may be up to 12 hours old, or must be fresh
// when the developer configuration's `remoteConfigForceReload` is on.
class RemoteConfigService {
public:
    // `defaultValue` stands for the built-in defaults being in use.
    enum class ConfigState { loading, remote, defaultValue };

    static constexpr double kMaxAge = 43'200;

    static std::shared_ptr<RemoteConfigService> shared();

    // Over the shared remote configuration when none is given.
    explicit RemoteConfigService(platform::services::RemoteConfig* remote = nullptr);

    // Fetches and activates; returns when done, whatever the outcome.
    platform::Task<void> fetch();
    // The start-up step: the first fetch.
    platform::Task<void> start() { return fetch(); }

    ConfigState configState() const { return state_.load(); }
    // Every key that came from the remote source, with its value as text.
    std::map<std::string, std::string> currentValues() const;
    std::shared_ptr<const RemoteConfigAdapter> config() const { return adapter_; }

private:
    platform::services::RemoteConfig& remote_;
    std::shared_ptr<const RemoteConfigAdapter> adapter_;
    std::atomic<ConfigState> state_{ConfigState::loading};
};

}  // namespace mirevan
