#include <Mirevan/Utilities/Logging/FrameworkLogHandler.h>

#include <KeyValueStorage/DevConfiguration.h>
#include <Mirevan/Utilities/Logging/FileLogManager.h>
#include <Mirevan/Utilities/Logging/LogFramework.h>
#include <Mirevan/Utilities/Logging/LogLine.h>

#include <Runtime/Clock.h>

#include <execinfo.h>

#include <cstdlib>

namespace mirevan {
namespace {

LogSeverity severity(LogLevelFlag level) {
    switch (level) {
        case LogLevelFlag::error:
            return LogSeverity::error;
        case LogLevelFlag::warning:
            return LogSeverity::warning;
        case LogLevelFlag::info:
            return LogSeverity::info;
        case LogLevelFlag::debug:
        case LogLevelFlag::trace:
            return LogSeverity::debug;
    }
    return LogSeverity::debug;
}

std::string callStackSymbols() {
    void* frames[64];
    const int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    std::string text;
    for (int i = 0; symbols != nullptr && i < count; ++i) {
        if (i > 0) text += '\n';
        text += symbols[i];
    }
    std::free(symbols);
    return text;
}

}  // namespace

LogFramework& FrameworkLogHandler::defaultFramework() {
    return LogFramework::shared();
}

FrameworkLogHandler::FrameworkLogHandler(Logger::Level logLevels, Logger::Categories logCategories,
                                         const DevConfiguration& devConfig, LogFramework& framework)
    : logLevels_(logLevels), logCategories_(logCategories), devConfig_(devConfig), framework_(framework) {}

void FrameworkLogHandler::configureOutputs(const DevConfiguration& devConfig, LogFramework& framework,
                                           std::shared_ptr<FileLogManager> fileManager) {
    framework.addSystemLogOutput();
    if (devConfig.fileLoggingEnabled.value()) {
        framework.addFileOutput(fileManager ? std::move(fileManager) : FileLogManager::shared(),
                                kRollingPeriod, kMaximumNumberOfLogFiles);
    }
}

void FrameworkLogHandler::log(const LogMessage& message, LogLevelFlag level,
                              std::optional<LogCategoryFlag> category, std::string_view file,
                              std::string_view function, std::uint32_t line) {
    if (!logLevels_.contains(level)) return;
    if (category && !logCategories_.contains(*category)) return;

    std::string text = formatLogLine(level, category, message());
    const bool isError = level == LogLevelFlag::error;
    if (isError) {
        text += "\n\n";
        text += callStackSymbols();
    }
    framework_.log({severity(level), std::move(text), std::string(file), std::string(function), line,
                    platform::Clock::shared()->now()},
                   isError);
}

}  // namespace mirevan
