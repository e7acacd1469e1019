#pragma once

#include <Logger/FlagSet.h>
#include <Logger/LogLevelFlag.h>

namespace mirevan {

// A set of log levels, as the developer settings keep the enabled ones.
struct LogLevel : FlagSet<LogLevel, LogLevelFlag> {
    using FlagSet::FlagSet;

    static const LogLevel error;
    static const LogLevel warning;
    static const LogLevel info;
    static const LogLevel debug;
    static const LogLevel trace;
};

inline constexpr LogLevel LogLevel::error{LogLevelFlag::error};
inline constexpr LogLevel LogLevel::warning{LogLevelFlag::warning};
inline constexpr LogLevel LogLevel::info{LogLevelFlag::info};
inline constexpr LogLevel LogLevel::debug{LogLevelFlag::debug};
inline constexpr LogLevel LogLevel::trace{LogLevelFlag::trace};

}  // namespace mirevan
