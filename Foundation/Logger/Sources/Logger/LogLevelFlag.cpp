#include <Logger/LogLevelFlag.h>

namespace mirevan {

std::optional<LogLevelFlag> logLevelFlagFromRawValue(long long raw) {
    for (auto level : kAllLogLevelFlags) {
        if (rawValue(level) == raw) return level;
    }
    return std::nullopt;
}

std::string_view name(LogLevelFlag level) {
    switch (level) {
        case LogLevelFlag::error:
            return "error";
        case LogLevelFlag::warning:
            return "warning";
        case LogLevelFlag::info:
            return "info";
        case LogLevelFlag::debug:
            return "debug";
        case LogLevelFlag::trace:
            return "trace";
    }
    return "";
}

}  // namespace mirevan
