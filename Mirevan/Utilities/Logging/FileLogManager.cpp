#include <Mirevan/Utilities/Logging/FileLogManager.h>

#include <Core/ErrorObject.h>
#include <Core/FileManager.h>
#include <Runtime/Clock.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <system_error>

namespace mirevan {
namespace {

constexpr std::string_view kLogSuffix = ".log";
constexpr std::string_view kEngineLogPrefix = "unity ";

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

double nowSeconds() {
    return platform::Clock::shared()->now();
}

// The files of `directory` whose names pass `keep`, each with the time its name carries (files
// whose name has no readable time are left out), newest first.
template <class Keep, class TimeOf>
std::vector<std::filesystem::path> datedFiles(const std::filesystem::path& directory, Keep keep,
                                              TimeOf timeOf) {
    std::vector<std::pair<double, std::filesystem::path>> dated;
    std::error_code error;
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        const auto name = it->path().filename().string();
        if (!keep(name)) continue;
        if (auto time = timeOf(name)) dated.emplace_back(*time, it->path());
    }
    std::stable_sort(dated.begin(), dated.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::filesystem::path> paths;
    paths.reserve(dated.size());
    for (auto& entry : dated) paths.push_back(std::move(entry.second));
    return paths;
}

}  // namespace

const std::shared_ptr<FileLogManager>& FileLogManager::shared() {
    static const auto manager = std::make_shared<FileLogManager>();
    return manager;
}

FileLogManager::FileLogManager(std::optional<std::filesystem::path> logsDirectory,
                               std::string applicationName)
    : logsDirectory_(logsDirectory ? std::move(*logsDirectory) : defaultLogsDirectory()),
      applicationName_(std::move(applicationName)) {
    try {
        platform::FileManager::defaultManager().createDirectory(logsDirectory_);
    } catch (const platform::ErrorObject&) {
        // Logging to files is then off; the other outputs still work.
    }
}

std::string FileLogManager::defaultApplicationName() {
    return "Mirevan";
}

std::filesystem::path FileLogManager::defaultLogsDirectory() {
    return platform::FileManager::defaultManager().path(platform::SearchPathDirectory::caches) / "Logs";
}

std::string FileLogManager::timestamp(double secondsSince1970) {
    const auto seconds = static_cast<std::time_t>(std::floor(secondsSince1970));
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    const auto length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, length);
}

std::optional<double> FileLogManager::parseTimestamp(std::string_view text) {
    const std::string copy(text);
    std::tm local{};
    const char* end = strptime(copy.c_str(), "%Y-%m-%d %H:%M:%S", &local);
    if (end == nullptr || *end != '\0') return std::nullopt;
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<double>(seconds);
}

std::string FileLogManager::newLogFileName() const {
    return logFileName(nowSeconds());
}

std::string FileLogManager::logFileName(double secondsSince1970) const {
    return applicationName_ + " " + timestamp(secondsSince1970) + std::string(kLogSuffix);
}

bool FileLogManager::isLogFile(std::string_view fileName) const {
    return startsWith(fileName, applicationName_) && endsWith(fileName, kLogSuffix);
}

std::optional<double> FileLogManager::creationTimeOfLogFile(std::string_view fileName) const {
    if (!isLogFile(fileName)) return std::nullopt;
    auto stamp = fileName.substr(0, fileName.size() - kLogSuffix.size()).substr(applicationName_.size());
    if (!startsWith(stamp, " ")) return std::nullopt;
    return parseTimestamp(stamp.substr(1));
}

std::vector<std::filesystem::path> FileLogManager::sortedLogFilePaths() const {
    return datedFiles(
        logsDirectory_, [this](std::string_view name) { return isLogFile(name); },
        [this](std::string_view name) { return creationTimeOfLogFile(name); });
}

std::filesystem::path FileLogManager::makeEngineLogFile() const {
    auto path =
        logsDirectory_ / (std::string(kEngineLogPrefix) + timestamp(nowSeconds()) + std::string(kLogSuffix));
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        try {
            platform::FileManager::defaultManager().preparePrivateFile(path);
        } catch (const platform::ErrorObject&) {
            // The engine then writes no log; nothing else depends on it.
        }
    }
    return path;
}

std::vector<std::filesystem::path> FileLogManager::engineLogFilePaths() const {
    return datedFiles(
        logsDirectory_, [](std::string_view name) { return startsWith(name, kEngineLogPrefix); },
        [](std::string_view name) -> std::optional<double> {
            auto stem = name.substr(kEngineLogPrefix.size());
            if (auto dot = stem.rfind('.'); dot != std::string_view::npos) stem = stem.substr(0, dot);
            return parseTimestamp(stem);
        });
}

}  // namespace mirevan
