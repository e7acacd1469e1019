#pragma once

#include <Runtime/Task.h>

#include <functional>
#include <optional>
#include <string>

namespace mirevan {

// The signed-in user whose requests these are; the token is asked for anew on every request.
struct UserAuthIdentity {
    std::string userId;
    std::function<platform::Task<std::optional<std::string>>()> authToken;
};

inline const char* const kUserIdHeader = "X-User-Id";
inline const char* const kAuthTokenHeader = "X-Auth-Token";

}  // namespace mirevan
