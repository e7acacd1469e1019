#pragma once

// Private to the logging framework: includes spdlog.

#include <Mirevan/Utilities/Logging/FileLogManager.h>

#include <spdlog/details/file_helper.h>
#include <spdlog/sinks/base_sink.h>

#include <chrono>
#include <memory>
#include <mutex>

namespace mirevan::detail {

// Writes to the newest log file of a FileLogManager, starts a new one once it is `rollingPeriod`
// seconds old (by the time of the entry being written) and deletes all but the newest
// `maximumFiles` log files.
class RollingLogFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    RollingLogFileSink(std::shared_ptr<FileLogManager> manager, double rollingPeriod,
                       std::size_t maximumFiles);

protected:
    void sink_it_(const spdlog::details::log_msg& message) override;
    void flush_() override;

private:
    void openFile(double now);
    void deleteOldFiles();

    std::shared_ptr<FileLogManager> manager_;
    double rollingPeriod_;
    std::size_t maximumFiles_;
    spdlog::details::file_helper file_;
    double fileStart_ = 0;
    bool open_ = false;
};

}  // namespace mirevan::detail
