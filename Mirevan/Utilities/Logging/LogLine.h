#pragma once

#include <Logger/LogCategoryFlag.h>
#include <Logger/LogLevelFlag.h>

#include <optional>
#include <string>
#include <string_view>

namespace mirevan {

// The characters that open every log line of a level (an emoji per level).
std::string_view logLevelMarker(LogLevelFlag level);

// "<marker> [<category>] <text>", the category part only when there is one.
std::string formatLogLine(LogLevelFlag level, std::optional<LogCategoryFlag> category, std::string_view text);

}  // namespace mirevan
