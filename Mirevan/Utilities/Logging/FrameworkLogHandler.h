#pragma once

#include <Logger/LogHandler.h>
#include <Logger/Logger.h>

#include <memory>

namespace mirevan {

class DevConfiguration;
class FileLogManager;
class LogFramework;

// Filters entries by the enabled levels and categories, formats each into one line and hands it
// to the logging framework: errors synchronously with the call stack, everything else queued.
// Rejected entries cost two bit tests; their message is never built.
class FrameworkLogHandler final : public LogHandler {
public:
    FrameworkLogHandler(Logger::Level logLevels, Logger::Categories logCategories,
                        const DevConfiguration& devConfig, LogFramework& framework = defaultFramework());

    // Registers the framework's console output and, when the developer configuration enables
    // file logging, the rolling log files (48 hours each, at most 7 kept) named by `fileManager`
    // (FileLogManager::shared() when null). Called once at start-up.
    static void configureOutputs(const DevConfiguration& devConfig,
                                 LogFramework& framework = defaultFramework(),
                                 std::shared_ptr<FileLogManager> fileManager = nullptr);

    void log(const LogMessage& message, LogLevelFlag level, std::optional<LogCategoryFlag> category,
             std::string_view file, std::string_view function, std::uint32_t line) override;

    Logger::Level logLevels() const { return logLevels_; }
    Logger::Categories logCategories() const { return logCategories_; }
    const DevConfiguration& devConfig() const { return devConfig_; }

    static constexpr double kRollingPeriod = 172800;
    static constexpr std::size_t kMaximumNumberOfLogFiles = 7;

private:
    static LogFramework& defaultFramework();

    const Logger::Level logLevels_;
    const Logger::Categories logCategories_;
    const DevConfiguration& devConfig_;
    LogFramework& framework_;
};

}  // namespace mirevan
