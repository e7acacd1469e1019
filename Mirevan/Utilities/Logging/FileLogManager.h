#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevan {

// Names the app's log files ("<app name> yyyy-MM-dd HH:mm:ss.log", local time), recognises them,
// and makes and lists the 3D engine's own log files ("unity <timestamp>.log") in the same folder.
class FileLogManager {
public:
    // The one manager, over the default log folder (Library/Caches/Logs in the sandbox).
    static const std::shared_ptr<FileLogManager>& shared();

    // `logsDirectory` absent: the default log folder. The folder is created when missing.
    explicit FileLogManager(std::optional<std::filesystem::path> logsDirectory = std::nullopt,
                            std::string applicationName = defaultApplicationName());

    // The main bundle's identifier, else "Mirevan".
    static std::string defaultApplicationName();
    static std::filesystem::path defaultLogsDirectory();
    // Local time as "yyyy-MM-dd HH:mm:ss"; `parseTimestamp` reads it back.
    static std::string timestamp(double secondsSince1970);
    static std::optional<double> parseTimestamp(std::string_view text);

    const std::filesystem::path& logsDirectory() const { return logsDirectory_; }
    const std::string& applicationName() const { return applicationName_; }

    // A new log file name for the current time.
    std::string newLogFileName() const;
    std::string logFileName(double secondsSince1970) const;
    bool isLogFile(std::string_view fileName) const;
    // The app's log files in the folder, newest first.
    std::vector<std::filesystem::path> sortedLogFilePaths() const;
    // When the log file was started, read from its name.
    std::optional<double> creationTimeOfLogFile(std::string_view fileName) const;

    // The path of a new engine log file, created empty when nothing is there yet.
    std::filesystem::path makeEngineLogFile() const;
    // The engine's log files, newest first; names whose date does not parse are skipped.
    std::vector<std::filesystem::path> engineLogFilePaths() const;

private:
    std::filesystem::path logsDirectory_;
    std::string applicationName_;
};

}  // namespace mirevan
