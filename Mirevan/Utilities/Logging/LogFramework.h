#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace mirevan {

class FileLogManager;

// The severities the logging framework knows; trace entries travel as debug.
enum class LogSeverity { error, warning, info, debug };

// The logging framework: writes messages to its outputs, the console (standing in for the system
// log) and, when file logging is on, date-stamped rolling log files. Messages are written in the
// order they were handed over, on the framework's own thread; a synchronous hand-over returns only
// after that message, and everything handed over before it, has been written to every output.
class LogFramework {
public:
    static LogFramework& shared();

    LogFramework();
    ~LogFramework();
    LogFramework(const LogFramework&) = delete;
    LogFramework& operator=(const LogFramework&) = delete;

    void addSystemLogOutput();
    // Log files named by `manager` in its folder; a new file is started once the current one is
    // `rollingPeriod` seconds old, and only the newest `maximumNumberOfLogFiles` are kept.
    void addFileOutput(std::shared_ptr<FileLogManager> manager, double rollingPeriod,
                       std::size_t maximumNumberOfLogFiles);

    struct Message {
        LogSeverity severity;
        std::string text;
        std::string file;
        std::string function;
        std::uint32_t line;
        double timestamp;  // seconds since 1970
    };
    void log(Message message, bool synchronous);

    // Waits until every message handed over so far has been written and the outputs flushed.
    void flush();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace mirevan
