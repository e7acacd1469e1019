#pragma once

#include <Logger/LogCategoryFlag.h>
#include <Logger/LogLevelFlag.h>
#include <Logger/LogMessage.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace mirevan {

// A receiver of log entries. Handlers are called on whatever thread logs, possibly on many at
// once; a handler evaluates `message` only when it accepts the entry and must not keep it.
class LogHandler {
public:
    virtual ~LogHandler() = default;

    virtual void log(const LogMessage& message, LogLevelFlag level, std::optional<LogCategoryFlag> category,
                     std::string_view file, std::string_view function, std::uint32_t line) = 0;
};

}  // namespace mirevan
