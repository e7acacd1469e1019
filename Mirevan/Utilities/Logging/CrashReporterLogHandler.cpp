#include <Mirevan/Utilities/Logging/CrashReporterLogHandler.h>

#include <Mirevan/Utilities/Logging/LogLine.h>

#include <Services/CrashReporter.h>

namespace mirevan {

CrashReporterLogHandler::CrashReporterLogHandler(LogLevel levels)
    : CrashReporterLogHandler(levels, platform::services::CrashReporter::shared()) {}

CrashReporterLogHandler::CrashReporterLogHandler(LogLevel levels, platform::services::CrashReporter& reporter)
    : levels_(levels), reporter_(reporter) {}

void CrashReporterLogHandler::log(const LogMessage& message, LogLevelFlag level,
                                  std::optional<LogCategoryFlag> category, std::string_view, std::string_view,
                                  std::uint32_t) {
    if (!levels_.contains(level)) return;
    reporter_.log(formatLogLine(level, category, message()));
}

}  // namespace mirevan
