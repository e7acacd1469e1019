#pragma once

#include <Logger/LogHandler.h>
#include <Logger/LogLevel.h>

namespace platform::services {
class CrashReporter;
}

namespace mirevan {

// Passes the entries of the given levels, as log lines, to the crash-reporting service, so that a
// crash report carries what happened just before.
class CrashReporterLogHandler final : public LogHandler {
public:
    // Info entries carry request and answer texts; a crash report leaves the device, so it gets
    // the failures only.
    static constexpr LogLevel kDefaultLevels{LogLevelFlag::error, LogLevelFlag::warning};

    explicit CrashReporterLogHandler(LogLevel levels = kDefaultLevels);
    CrashReporterLogHandler(LogLevel levels, platform::services::CrashReporter& reporter);

    void log(const LogMessage& message, LogLevelFlag level, std::optional<LogCategoryFlag> category,
             std::string_view file, std::string_view function, std::uint32_t line) override;

private:
    LogLevel levels_;
    platform::services::CrashReporter& reporter_;
};

}  // namespace mirevan
