#pragma once

#include <Logger/Logger.h>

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

// Keeps every entry it accepts; `accepts` decides, before the message is built.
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

private:
    bool accepts_;
    mutable std::mutex mutex_;
    std::vector<LoggedEntry> entries_;
    int calls_ = 0;
};

}  // namespace mirevan::testing
