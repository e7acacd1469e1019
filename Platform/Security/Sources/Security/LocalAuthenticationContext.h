#pragma once

#include "Security/LocalAuthenticationDevice.h"

#include <functional>
#include <optional>
#include <string>

namespace platform::security {

// Asks the user to prove they own the device, by biometry or passcode, on the current
// LocalAuthenticationDevice.
//
//     LocalAuthenticationContext context;
//     if (context.canEvaluatePolicy(LocalAuthenticationPolicy::deviceOwnerAuthenticationWithBiometrics)) {
//         context.evaluatePolicy(policy, "Unlock", [](bool success, auto error) { ... });
//     }
class LocalAuthenticationContext {
public:
    using Reply = std::function<void(bool success, std::optional<LocalAuthenticationError> error)>;

    // Whether the policy can be evaluated now; the reason why not goes to `error` when given.
    bool canEvaluatePolicy(LocalAuthenticationPolicy policy,
                           std::optional<LocalAuthenticationError>* error = nullptr) const;

    BiometryType biometryType() const;

    // Shows `localizedReason` and calls `reply` once with the outcome, on a background queue (never
    // on the caller's thread): callers that update the interface move to the main queue themselves.
    void evaluatePolicy(LocalAuthenticationPolicy policy, std::string localizedReason, Reply reply) const;
};

}  // namespace platform::security
