#pragma once

#include "Security/LocalAuthenticationDevice.h"

#include <mutex>

namespace platform::security::detail {

struct AuthenticationState {
    std::mutex mutex;
    LocalAuthenticationDevice device;
    std::vector<std::string> reasons;
};

AuthenticationState& authenticationState();

}  // namespace platform::security::detail
