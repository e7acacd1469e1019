#pragma once

#include "KeyValueStorage/DevStorage.h"

#include <map>
#include <optional>
#include <string>

namespace mirevan {

// The developer overrides of this installation (suite "DevConfig"); they survive restarts and
// logouts. Overrides whose value types belong to other packages (experiments, logging, age gate)
// are DevStorage values those packages declare with the keys below.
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
};

} // namespace mirevan
