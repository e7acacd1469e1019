#include "Security/LocalAuthenticationContext.h"

#include "Security/Detail/AuthenticationState.h"

#include <Runtime/DispatchQueue.h>

namespace platform::security {

namespace detail {

AuthenticationState& authenticationState() {
    static AuthenticationState state;
    return state;
}

}  // namespace detail

namespace {

std::optional<LocalAuthenticationError> obstacle(const LocalAuthenticationDevice& device,
                                                 LocalAuthenticationPolicy policy) {
    bool biometryUsable = device.biometry != BiometryType::none && device.biometryEnrolled;
    if (policy == LocalAuthenticationPolicy::deviceOwnerAuthentication) {
        if (device.passcodeSet || biometryUsable) return std::nullopt;
        return LocalAuthenticationError::passcodeNotSet;
    }
    if (device.biometry == BiometryType::none) return LocalAuthenticationError::biometryNotAvailable;
    if (!device.biometryEnrolled) return LocalAuthenticationError::biometryNotEnrolled;
    return std::nullopt;
}

}  // namespace

bool LocalAuthenticationContext::canEvaluatePolicy(LocalAuthenticationPolicy policy,
                                                   std::optional<LocalAuthenticationError>* error) const {
    auto found = obstacle(LocalAuthenticationDevice::current(), policy);
    if (error) *error = found;
    return !found;
}

BiometryType LocalAuthenticationContext::biometryType() const {
    return LocalAuthenticationDevice::current().biometry;
}

void LocalAuthenticationContext::evaluatePolicy(LocalAuthenticationPolicy policy, std::string localizedReason,
                                                Reply reply) const {
    std::optional<LocalAuthenticationError> result;
    {
        auto& state = detail::authenticationState();
        std::lock_guard lock(state.mutex);
        result = obstacle(state.device, policy);
        if (!result) {
            state.reasons.push_back(std::move(localizedReason));
            result = state.device.evaluationResult;
        }
    }
    DispatchQueue::global()->async([reply = std::move(reply), result] { reply(!result, result); });
}

}  // namespace platform::security
