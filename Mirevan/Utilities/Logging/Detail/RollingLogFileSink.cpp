#include <Mirevan/Utilities/Logging/Detail/RollingLogFileSink.h>

#include <Core/ErrorObject.h>
#include <Core/FileManager.h>
#include <Runtime/Clock.h>

#include <system_error>

namespace mirevan::detail {
namespace {

double secondsSince1970(spdlog::log_clock::time_point time) {
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

// The log's file, made private to the user before the library opens it (it would follow the umask).
const std::string& privately(const std::string& path) {
    try {
        platform::FileManager::defaultManager().preparePrivateFile(path);
    } catch (const platform::ErrorObject&) {
        // The library's own open reports the failure.
    }
    return path;
}

}  // namespace

RollingLogFileSink::RollingLogFileSink(std::shared_ptr<FileLogManager> manager, double rollingPeriod,
                                       std::size_t maximumFiles)
    : manager_(std::move(manager)), rollingPeriod_(rollingPeriod), maximumFiles_(maximumFiles) {
    // Carry on with the newest log file while it is young enough.
    const double now = platform::Clock::shared()->now();
    const auto existing = manager_->sortedLogFilePaths();
    if (!existing.empty()) {
        const auto started = manager_->creationTimeOfLogFile(existing.front().filename().string());
        if (started && now - *started < rollingPeriod_) {
            file_.open(privately(existing.front().string()), false);
            fileStart_ = *started;
            open_ = true;
        }
    }
    if (!open_) openFile(now);
    deleteOldFiles();
}

void RollingLogFileSink::sink_it_(const spdlog::details::log_msg& message) {
    const double now = secondsSince1970(message.time);
    if (!open_ || now - fileStart_ >= rollingPeriod_) {
        openFile(now);
        deleteOldFiles();
    }
    spdlog::memory_buf_t formatted;
    formatter_->format(message, formatted);
    file_.write(formatted);
}

void RollingLogFileSink::flush_() {
    if (open_) file_.flush();
}

void RollingLogFileSink::openFile(double now) {
    file_.close();
    const auto path = manager_->logsDirectory() / manager_->logFileName(now);
    file_.open(privately(path.string()), false);
    fileStart_ = now;
    open_ = true;
}

void RollingLogFileSink::deleteOldFiles() {
    const auto files = manager_->sortedLogFilePaths();
    for (std::size_t i = maximumFiles_; i < files.size(); ++i) {
        std::error_code error;
        std::filesystem::remove(files[i], error);
    }
}

}  // namespace mirevan::detail
