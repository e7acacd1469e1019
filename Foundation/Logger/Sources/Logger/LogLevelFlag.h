#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace mirevan {

// The severity of one log entry; raw values are what the developer settings store.
enum class LogLevelFlag : int {
    error = 0,
    warning = 1,
    info = 2,
    debug = 3,
    trace = 4,
};

inline constexpr std::array<LogLevelFlag, 5> kAllLogLevelFlags{
    LogLevelFlag::error, LogLevelFlag::warning, LogLevelFlag::info, LogLevelFlag::debug, LogLevelFlag::trace};

constexpr int rawValue(LogLevelFlag level) {
    return static_cast<int>(level);
}

// The level with this raw value, or nothing for a raw value that names no level.
std::optional<LogLevelFlag> logLevelFlagFromRawValue(long long raw);

std::string_view name(LogLevelFlag level);

}  // namespace mirevan
