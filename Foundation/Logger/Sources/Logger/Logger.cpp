#include <Logger/Logger.h>

namespace mirevan {

Logger& Logger::shared() {
    static Logger logger;
    return logger;
}

Logger::Logger() {
    lists_.push_back(std::make_unique<const HandlerList>());
    handlers_.store(lists_.back().get(), std::memory_order_release);
}

Logger::~Logger() = default;

Logger::HandlerList Logger::logHandlers() const {
    return *handlers_.load(std::memory_order_acquire);
}

void Logger::setLogHandlers(HandlerList handlers) {
    std::lock_guard lock(writeMutex_);
    lists_.push_back(std::make_unique<const HandlerList>(std::move(handlers)));
    handlers_.store(lists_.back().get(), std::memory_order_release);
}

void Logger::log(LevelFlag level, const LogMessage& message, std::optional<CategoryFlag> category,
                 std::string_view file, std::string_view function, std::uint32_t line) const {
    const HandlerList& snapshot = *handlers_.load(std::memory_order_acquire);
    for (const auto& handler : snapshot) {
        handler->log(message, level, category, file, function, line);
    }
}

namespace {

void logText(LogLevelFlag level, std::optional<LogCategoryFlag> category, std::string_view text,
             const char* file, const char* function, unsigned line) {
    const auto build = [text] { return std::string(text); };
    Logger::shared().log(level, build, category, file ? file : "", function ? function : "", line);
}

void logAt(LogLevelFlag level, const LogMessage& message, std::optional<LogCategoryFlag> category,
           const LogLocation& location) {
    Logger::shared().log(level, message, category, location.file_name(), location.function_name(),
                         location.line());
}

}  // namespace

void Logger::logNetworkInfo(std::string_view m, const char* f, const char* fn, unsigned l) {
    logText(LogLevelFlag::info, LogCategoryFlag::network, m, f, fn, l);
}
void Logger::logDatabaseInfo(std::string_view m, const char* f, const char* fn, unsigned l) {
    logText(LogLevelFlag::info, LogCategoryFlag::database, m, f, fn, l);
}
void Logger::logAnalyticsInfo(std::string_view m, const char* f, const char* fn, unsigned l) {
    logText(LogLevelFlag::info, LogCategoryFlag::analytics, m, f, fn, l);
}
void Logger::logChatInfo(std::string_view m, const char* f, const char* fn, unsigned l) {
    logText(LogLevelFlag::info, LogCategoryFlag::chat, m, f, fn, l);
}
void Logger::logInfo(std::string_view m, const char* f, const char* fn, unsigned l) {
    logText(LogLevelFlag::info, std::nullopt, m, f, fn, l);
}
void Logger::logError(std::string_view m, const char* f, const char* fn, unsigned l) {
    logText(LogLevelFlag::error, std::nullopt, m, f, fn, l);
}
void Logger::logDebug(std::string_view m, const char* f, const char* fn, unsigned l) {
    logText(LogLevelFlag::debug, std::nullopt, m, f, fn, l);
}
void Logger::logWarn(std::string_view m, const char* f, const char* fn, unsigned l) {
    logText(LogLevelFlag::warning, std::nullopt, m, f, fn, l);
}
void Logger::logTrace(std::string_view m, const char* f, const char* fn, unsigned l) {
    logText(LogLevelFlag::trace, std::nullopt, m, f, fn, l);
}

void LogError(const LogMessage& message, std::optional<LogCategoryFlag> category, LogLocation location) {
    logAt(LogLevelFlag::error, message, category, location);
}
void LogWarn(const LogMessage& message, std::optional<LogCategoryFlag> category, LogLocation location) {
    logAt(LogLevelFlag::warning, message, category, location);
}
void LogInfo(const LogMessage& message, std::optional<LogCategoryFlag> category, LogLocation location) {
    logAt(LogLevelFlag::info, message, category, location);
}
void LogDebug(const LogMessage& message, std::optional<LogCategoryFlag> category, LogLocation location) {
    logAt(LogLevelFlag::debug, message, category, location);
}
void LogTrace(const LogMessage& message, std::optional<LogCategoryFlag> category, LogLocation location) {
    logAt(LogLevelFlag::trace, message, category, location);
}

}  // namespace mirevan
