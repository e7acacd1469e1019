#include <Mirevan/Services/RemoteConfig/RemoteConfigAdapter.h>

#include <Services/RemoteConfig.h>

namespace mirevan {

using platform::services::RemoteConfig;

const std::string& RemoteConfigAdapter::experimentNameKey() {
    static const std::string key = "experiment_name";
    return key;
}

const std::string& RemoteConfigAdapter::avatarThemeKey() {
    static const std::string key = "avatar_3D_theme";
    return key;
}

RemoteConfigAdapter::RemoteConfigAdapter(RemoteConfig* config)
    : config_(config ? *config : RemoteConfig::shared()) {}

std::optional<std::string> RemoteConfigAdapter::stringValue(const std::string& key) const {
    auto value = config_.value(key);
    if (value.source == RemoteConfig::Source::staticValue || value.stringValue.empty()) return std::nullopt;
    return value.stringValue;
}

std::optional<double> RemoteConfigAdapter::numberValue(const std::string& key) const {
    auto value = config_.value(key);
    if (value.source != RemoteConfig::Source::remote) return std::nullopt;
    return value.numberValue();
}

std::optional<bool> RemoteConfigAdapter::boolValue(const std::string& key) const {
    auto value = config_.value(key);
    if (value.source != RemoteConfig::Source::remote) return std::nullopt;
    return value.boolValue();
}

}  // namespace mirevan
