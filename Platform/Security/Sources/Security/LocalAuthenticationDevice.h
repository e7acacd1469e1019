#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::security {

enum class BiometryType { none, touchID, faceID };

enum class LocalAuthenticationPolicy { deviceOwnerAuthenticationWithBiometrics, deviceOwnerAuthentication };

enum class LocalAuthenticationError {
    authenticationFailed,
    userCancel,
    userFallback,
    systemCancel,
    appCancel,
    passcodeNotSet,
    biometryNotAvailable,
    biometryNotEnrolled,
    biometryLockout,
};

// What the machine offers for local authentication. This build has no biometric hardware, so the
// process starts with none; tests describe the device they need, including how the next
// evaluations end.
struct LocalAuthenticationDevice {
    BiometryType biometry = BiometryType::none;
    bool biometryEnrolled = true;
    bool passcodeSet = false;
    // How an evaluation the device can run ends: nothing means the user passed.
    std::optional<LocalAuthenticationError> evaluationResult;

    static LocalAuthenticationDevice current();
    static void setCurrent(LocalAuthenticationDevice device);

    // The reasons shown by every evaluation so far, oldest first; setCurrent() clears them.
    static std::vector<std::string> shownReasons();
};

}  // namespace platform::security
