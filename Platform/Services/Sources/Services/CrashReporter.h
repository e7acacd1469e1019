#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform::services {

// The crash-reporting service: remembers the latest log lines, which a crash report would carry.
// Safe to call from any thread.
class CrashReporter {
public:
    static constexpr std::size_t kDefaultCapacity = 1000;

    static CrashReporter& shared();

    explicit CrashReporter(std::size_t capacity = kDefaultCapacity);

    // Adds one line; once `capacity` lines are kept, the oldest is dropped.
    void log(std::string_view line);

    std::vector<std::string> logLines() const;
    void clear();

private:
    std::size_t capacity_;
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
};

}  // namespace platform::services
