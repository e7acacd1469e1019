#include <Mirevan/GeneralEntities/Chat/VoiceMessages/VoiceMessagesCache.h>

#include <Core/Date.h>
#include <Core/DateFormatter.h>
#include <Core/FileManager.h>
#include <Logger/Logger.h>
#include <Media/AudioFile.h>
#include <Runtime/DispatchQueue.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace mirevan {

namespace fs = std::filesystem;

namespace {

fs::path defaultDirectory() {
    return platform::FileManager::defaultManager().path(platform::SearchPathDirectory::caches) /
           "voice_messages";
}

std::string fileNameTimestamp() {
    static const platform::DateFormatter formatter = [] {
        platform::DateFormatter f;
        f.setDateFormat("yyyy_MM_dd_HHmmss");
        return f;
    }();
    return formatter.string(platform::Date::now());
}

void logCacheError(const std::string& message) {
    Logger::logError(message, __FILE__, __func__, __LINE__);
}

}  // namespace

// One cache per sandbox: the app has one for its life; a test that sets up a new home gets a cache
// of that home. Caches are never destroyed, since queued work may still refer to them.
VoiceMessagesCache& VoiceMessagesCache::shared() {
    static std::mutex mutex;
    static auto* caches = new std::map<fs::path, VoiceMessagesCache*>();
    std::lock_guard lock(mutex);
    auto& cache = (*caches)[defaultDirectory()];
    if (!cache) cache = new VoiceMessagesCache(defaultDirectory());
    return *cache;
}

VoiceMessagesCache::VoiceMessagesCache(fs::path directory)
    : directory_(std::move(directory)),
      queue_(std::make_shared<platform::DispatchQueue>("ai.mirevan.voice-messages-file-queue")) {
    queue_->async([this] {
        createDirectoryIfNeeded();
        cleanupCache();
    });
}

VoiceMessagesCache::~VoiceMessagesCache() {
    queue_->sync([] {});
}

void VoiceMessagesCache::createDirectoryIfNeeded() {
    std::error_code ec;
    if (fs::is_directory(directory_, ec)) return;
    fs::create_directories(directory_, ec);
    if (ec) logCacheError("error creating directory");
}

// Newest first by the time each file was last written (the folder's files are written once); a file
// whose time cannot be read sorts last.
void VoiceMessagesCache::cleanupCache() {
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    for (fs::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code timeError;
        auto time = fs::last_write_time(it->path(), timeError);
        files.emplace_back(timeError ? fs::file_time_type::min() : time, it->path());
    }
    if (files.size() <= kKeptFiles) return;
    std::stable_sort(files.begin(), files.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = kKeptFiles; i < files.size(); ++i) {
        std::error_code removeError;
        if (!fs::remove(files[i].second, removeError) || removeError) {
            logCacheError("error cleaning cache");
            return;
        }
    }
}

void VoiceMessagesCache::write(std::vector<platform::media::AudioPCMBuffer> buffers,
                               std::function<void(WriteResult)> completion) {
    queue_->async([this, buffers = std::move(buffers), completion = std::move(completion)] {
        if (buffers.empty()) {
            completion(std::make_exception_ptr(VoiceMessagesCacheEmptyBuffers()));
            return;
        }
        const std::string stem = "voice_message_" + fileNameTimestamp();
        fs::path file = directory_ / (stem + ".wav");
        std::error_code ec;
        for (int n = 2; fs::exists(file, ec); ++n)
            file = directory_ / (stem + "_" + std::to_string(n) + ".wav");
        try {
            platform::media::AudioFile::writeWAV(file, buffers);
        } catch (...) {
            completion(std::current_exception());
            return;
        }
        completion(platform::URL::fileURL(file));
    });
}

void VoiceMessagesCache::cleanupMessage(const platform::URL& url) {
    queue_->async([url] {
        std::error_code ec;
        if (!fs::remove(url.path(), ec) || ec)
            logCacheError("Can't cleanup message at " + url.absoluteString());
    });
}

void VoiceMessagesCache::whenIdle(std::function<void()> done) {
    queue_->async(std::move(done));
}

platform::URL voiceMessageURL(std::string_view fileName) {
    return platform::URL::fileURL(defaultDirectory() / std::string(fileName));
}

}  // namespace mirevan
