#pragma once

#include <Logger/Logger.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace mirevan::testing {

struct LoggedEntry {
    std::string text;
    LogLevelFlag level;
    std::optional<LogCategoryFlag> category;
    std::string file;
    std::string function;
    std::uint32_t line;
};

// Keeps every entry it accepts; `accepts` decides, before the message is built. Safe to log to from
// any thread while a test reads it.
class RecordingLogHandler : public LogHandler {
public:
    explicit RecordingLogHandler(bool accepts = true) : accepts_(accepts) {}

    void log(const LogMessage& message, LogLevelFlag level, std::optional<LogCategoryFlag> category,
             std::string_view file, std::string_view function, std::uint32_t line) override {
        std::lock_guard lock(mutex_);
        ++calls_;
        if (!accepts_) return;
        entries_.push_back({message(), level, category, std::string(file), std::string(function), line});
    }

    std::vector<LoggedEntry> entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    int calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

    // The texts of the entries `keep` picks, in the order they were logged.
    std::vector<std::string> lines(const std::function<bool(const LoggedEntry&)>& keep) const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> texts;
        for (const auto& entry : entries_)
            if (keep(entry)) texts.push_back(entry.text);
        return texts;
    }
    std::vector<std::string> lines() const {
        return lines([](const LoggedEntry&) { return true; });
    }
    std::vector<std::string> lines(LogLevelFlag level) const {
        return lines([level](const LoggedEntry& entry) { return entry.level == level; });
    }
    std::vector<std::string> lines(LogCategoryFlag category) const {
        return lines([category](const LoggedEntry& entry) { return entry.category == category; });
    }

    // The lines that start with `prefix`.
    static std::vector<std::string> startingWith(const std::vector<std::string>& lines,
                                                 std::string_view prefix) {
        std::vector<std::string> found;
        for (const auto& line : lines)
            if (line.starts_with(prefix)) found.push_back(line);
        return found;
    }

private:
    bool accepts_;
    mutable std::mutex mutex_;
    std::vector<LoggedEntry> entries_;
    int calls_ = 0;
};

// Records what the shared logger logs while it lives; the handlers installed before come back at its end.
class ScopedLogRecording {
public:
    ScopedLogRecording() : previous_(Logger::shared().logHandlers()) {
        Logger::shared().setLogHandlers({handler_});
    }
    ~ScopedLogRecording() { Logger::shared().setLogHandlers(previous_); }
    ScopedLogRecording(const ScopedLogRecording&) = delete;
    ScopedLogRecording& operator=(const ScopedLogRecording&) = delete;

    RecordingLogHandler& operator*() const { return *handler_; }
    RecordingLogHandler* operator->() const { return handler_.get(); }

private:
    std::shared_ptr<RecordingLogHandler> handler_ = std::make_shared<RecordingLogHandler>();
    Logger::HandlerList previous_;
};

}  // namespace mirevan::testing
