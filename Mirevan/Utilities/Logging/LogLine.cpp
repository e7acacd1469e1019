#include <Mirevan/Utilities/Logging/LogLine.h>

namespace mirevan {

std::string_view logLevelMarker(LogLevelFlag level) {
    switch (level) {
        case LogLevelFlag::error:
            return "\U0001F534";
        case LogLevelFlag::warning:
            return "\u26A0\uFE0F";
        case LogLevelFlag::info:
            return "\u2139\uFE0F";
        case LogLevelFlag::debug:
            return "\U0001F52C";
        case LogLevelFlag::trace:
            return "\U0001F440";
    }
    return "";
}

std::string formatLogLine(LogLevelFlag level, std::optional<LogCategoryFlag> category,
                          std::string_view text) {
    std::string line(logLevelMarker(level));
    line += ' ';
    if (category) {
        line += '[';
        line += name(*category);
        line += "] ";
    }
    line += text;
    return line;
}

}  // namespace mirevan
