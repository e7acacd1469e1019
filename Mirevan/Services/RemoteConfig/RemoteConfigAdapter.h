#pragma once

#include <Experiments/RemoteConfigReading.h>

#include <optional>
#include <string>

namespace platform::services {
class RemoteConfig;
}

namespace mirevan {

// The app's reading of the remote configuration.
class RemoteConfigAdapter final : public RemoteConfigReading {
public:
    static const std::string& experimentNameKey();  // "experiment_name"
    static const std::string& avatarThemeKey();     // "avatar_3D_theme"

    // Over the shared remote configuration when none is given.
    explicit RemoteConfigAdapter(platform::services::RemoteConfig* config = nullptr);

    // Absent when only the built-in static value exists (a registered default counts as a value).
    std::optional<std::string> stringValue(const std::string& key) const override;
    // Absent unless the fetched configuration holds the key.
    std::optional<double> numberValue(const std::string& key) const;
    std::optional<bool> boolValue(const std::string& key) const override;

private:
    platform::services::RemoteConfig& config_;
};

}  // namespace mirevan
