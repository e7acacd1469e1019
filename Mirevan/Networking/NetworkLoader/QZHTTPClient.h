#pragma once

#include <string_view>

namespace mirevan {

// Keys under which the object layer's REST client stores, in a failed request's error, what the
// server's error body said: its "error_code" when it is a number, its "error_message", and the
// HTTP status.
inline constexpr std::string_view kQZErrorServerErrorCodeKey = "QZErrorServerErrorCodeKey";
inline constexpr std::string_view kQZErrorServerMessageKey = "QZErrorServerMessageKey";
inline constexpr std::string_view kQZErrorServerStatusCodeKey = "QZErrorServerStatusCodeKey";

}  // namespace mirevan
