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

// Where an entry was logged: the caller's file, function and line, taken by the default argument
// `LogLocation::current()` at the call site. Built on the compiler builtins rather than
// std::source_location, which clang 14 cannot compile with the standard library of g++ 12.
class LogLocation {
public:
    static constexpr LogLocation current(const char* file = __builtin_FILE(),
                                         const char* function = __builtin_FUNCTION(),
                                         std::uint32_t line = __builtin_LINE()) noexcept {
        return LogLocation(file, function, line);
    }

    constexpr const char* file_name() const noexcept { return file_; }
    constexpr const char* function_name() const noexcept { return function_; }
    constexpr std::uint32_t line() const noexcept { return line_; }

private:
    constexpr LogLocation(const char* file, const char* function, std::uint32_t line) noexcept
        : file_(file), function_(function), line_(line) {}

    const char* file_;
    const char* function_;
    std::uint32_t line_;
};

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
