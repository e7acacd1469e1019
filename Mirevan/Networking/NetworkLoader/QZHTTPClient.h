#pragma once

#include <Core/Data.h>
#include <Core/JSONDecoder.h>

#include <memory>
#include <string_view>
#include <variant>

namespace mirevan {

// Keys under which the object layer's REST client stores, in a failed request's error, what the
// server's error body said: its "error_code" when it is a number, its "error_message", and the
// HTTP status.
inline constexpr std::string_view kQZErrorServerErrorCodeKey = "QZErrorServerErrorCodeKey";
inline constexpr std::string_view kQZErrorServerMessageKey = "QZErrorServerMessageKey";
inline constexpr std::string_view kQZErrorServerStatusCodeKey = "QZErrorServerStatusCodeKey";

// What a request of the object layer's REST client answers: the parsed JSON, or raw bytes.
using QZResponseObject = std::variant<std::shared_ptr<const platform::JSONDocument>, platform::Data>;

}  // namespace mirevan
