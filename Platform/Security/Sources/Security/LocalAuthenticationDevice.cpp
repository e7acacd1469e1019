#include "Security/LocalAuthenticationDevice.h"

#include "Security/Detail/AuthenticationState.h"

namespace platform::security {

LocalAuthenticationDevice LocalAuthenticationDevice::current() {
    auto& state = detail::authenticationState();
    std::lock_guard lock(state.mutex);
    return state.device;
}

void LocalAuthenticationDevice::setCurrent(LocalAuthenticationDevice device) {
    auto& state = detail::authenticationState();
    std::lock_guard lock(state.mutex);
    state.device = device;
    state.reasons.clear();
}

std::vector<std::string> LocalAuthenticationDevice::shownReasons() {
    auto& state = detail::authenticationState();
    std::lock_guard lock(state.mutex);
    return state.reasons;
}

}  // namespace platform::security
