#pragma once

#include "KeyValueStorage/DevAgeGateStatus.h"
#include "KeyValueStorage/DevStorage.h"
#include "KeyValueStorage/DistributionEnvironment.h"
#include "KeyValueStorage/LogSettingsCoding.h"

#include <map>
#include <optional>
#include <string>

namespace mirevan {

// The developer overrides of this installation (suite "DevConfig"); they survive restarts and
// logouts. The experiments override belongs to the Experiments package, which declares it with the
// key below. The logging settings fall back, when never set, to defaults of the distribution
// environment.
class DevConfiguration {
public:
    struct Keys {
        static constexpr std::string_view customHost = "customHost";
        static constexpr std::string_view experiments = "experiments";
        static constexpr std::string_view featureFlags = "featureFlags";
        static constexpr std::string_view remoteConfigForceReload = "remoteConfigForceReload";
        static constexpr std::string_view unityContentVersion = "unityContentVersion";
        static constexpr std::string_view logCategories = "logCategories";
        static constexpr std::string_view logLevels = "logLevels";
        static constexpr std::string_view fileLoggingEnabled = "fileLoggingEnabled";
        static constexpr std::string_view voiceRecordingEnabled = "voiceRecordingEnabled";
        static constexpr std::string_view voiceCallShowRecognized = "voiceCallShowRecognized";
        static constexpr std::string_view voiceCallRecordButton = "voiceCallRecordButton";
        static constexpr std::string_view ageGateStatus = "ageGateStatus";
    };

    static DevConfiguration& shared();

    explicit DevConfiguration(DistributionEnvironment environment = currentDistributionEnvironment());

    DistributionEnvironment environment() const { return environment_; }

    // Host name of the API server.
    DevStorage<std::optional<std::string>> customHost{std::string(Keys::customHost), std::nullopt};
    // Remote feature flag name -> forced value.
    DevStorage<std::map<std::string, bool>> featureFlags{std::string(Keys::featureFlags), {}};
    DevStorage<bool> remoteConfigForceReload{std::string(Keys::remoteConfigForceReload), false};
    // Version of the 3D engine content.
    DevStorage<std::optional<std::string>> unityContentVersion{std::string(Keys::unityContentVersion),
                                                               std::nullopt};
    DevStorage<bool> voiceRecordingEnabled{std::string(Keys::voiceRecordingEnabled), false};
    DevStorage<bool> voiceCallShowRecognized{std::string(Keys::voiceCallShowRecognized), false};
    DevStorage<bool> voiceCallRecordButton{std::string(Keys::voiceCallRecordButton), false};
    DevStorage<std::optional<DevAgeGateStatus>> ageGateStatus{std::string(Keys::ageGateStatus), std::nullopt};

    // Unset: error, warning and info in the sandbox; error and warning otherwise.
    DevStorage<LogLevel> logLevels;
    // Unset: every category in the sandbox; none otherwise.
    DevStorage<LogCategories> logCategories;
    // Unset: on only in the sandbox.
    DevStorage<bool> fileLoggingEnabled;

private:
    DistributionEnvironment environment_;
};

}  // namespace mirevan
