#pragma once

#include <Logger/LogCategories.h>
#include <Logger/LogCategoryFlag.h>
#include <Logger/LogHandler.h>
#include <Logger/LogLevel.h>
#include <Logger/LogLevelFlag.h>
#include <Logger/LogMessage.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <source_location>
#include <string_view>
#include <vector>

namespace mirevan {

// The one logger of the process. It formats and stores nothing: each entry goes, in order and on
// the caller's thread, to the handlers installed at start-up.
class Logger {
public:
    using LevelFlag = LogLevelFlag;
    using CategoryFlag = LogCategoryFlag;
    using Level = LogLevel;
    using Categories = LogCategories;
    using HandlerList = std::vector<std::shared_ptr<LogHandler>>;

    static Logger& shared();

    Logger();
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    HandlerList logHandlers() const;
    // Written once at start-up; entries logged before reach no handler and are not kept.
    void setLogHandlers(HandlerList handlers);

    void log(LevelFlag level, const LogMessage& message, std::optional<CategoryFlag> category,
             std::string_view file, std::string_view function, std::uint32_t line) const;

    // The object layer's entry points: a finished text, its file, function and line.
    static void logNetworkInfo(std::string_view message, const char* file, const char* function,
                               unsigned line);
    static void logDatabaseInfo(std::string_view message, const char* file, const char* function,
                                unsigned line);
    static void logAnalyticsInfo(std::string_view message, const char* file, const char* function,
                                 unsigned line);
    static void logChatInfo(std::string_view message, const char* file, const char* function, unsigned line);
    static void logInfo(std::string_view message, const char* file, const char* function, unsigned line);
    static void logError(std::string_view message, const char* file, const char* function, unsigned line);
    static void logDebug(std::string_view message, const char* file, const char* function, unsigned line);
    static void logWarn(std::string_view message, const char* file, const char* function, unsigned line);
    static void logTrace(std::string_view message, const char* file, const char* function, unsigned line);

private:
    // Readers take the current list without a lock; replaced lists are kept until the logger
    // ends, because a reader on another thread may still walk one.
    std::atomic<const HandlerList*> handlers_;
    mutable std::mutex writeMutex_;
    std::vector<std::unique_ptr<const HandlerList>> lists_;
};

// The object layer's name for the logger.
using QZLogger = Logger;

using LogLocation = std::source_location;

void LogError(const LogMessage& message, std::optional<LogCategoryFlag> category = std::nullopt,
              LogLocation location = LogLocation::current());
void LogWarn(const LogMessage& message, std::optional<LogCategoryFlag> category = std::nullopt,
             LogLocation location = LogLocation::current());
void LogInfo(const LogMessage& message, std::optional<LogCategoryFlag> category = std::nullopt,
             LogLocation location = LogLocation::current());
void LogDebug(const LogMessage& message, std::optional<LogCategoryFlag> category = std::nullopt,
              LogLocation location = LogLocation::current());
void LogTrace(const LogMessage& message, std::optional<LogCategoryFlag> category = std::nullopt,
              LogLocation location = LogLocation::current());

}  // namespace mirevan
