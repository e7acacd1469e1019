#include <RemoteAssets/DiskCache.h>

#include <Core/Date.h>
#include <Core/ErrorObject.h>
#include <Runtime/DispatchQueue.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

namespace mirevan {

namespace fs = std::filesystem;
using platform::FileManager;

namespace {

// Moves file work onto the shared pool, so the caller's thread never waits on the disk; the caller
// goes on on its own executor when the task ends.
platform::SwitchTo offThread() {
    return platform::switchTo(platform::DispatchQueue::global());
}

std::int64_t checkedMultiply(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_mul_overflow(a, b, &out)) throw std::overflow_error("Cache expiration overflows");
    return out;
}

platform::Date referenceDate(const platform::FileAttributes& attributes,
                             DiskCache::CacheExpiration::FileAttribute reference) {
    switch (reference) {
        case DiskCache::CacheExpiration::FileAttribute::accessed:
            return attributes.accessDate;
        case DiskCache::CacheExpiration::FileAttribute::modified:
            return attributes.modificationDate;
        case DiskCache::CacheExpiration::FileAttribute::created:
            return attributes.creationDate.value_or(attributes.modificationDate);
    }
    return attributes.modificationDate;
}

// The allocated size of a file, or of a folder with everything in it (links are not followed).
std::uint64_t allocatedSize(const fs::path& path, const platform::FileAttributes& attributes) {
    if (attributes.type != platform::FileType::directory) return attributes.allocatedSize;
    std::uint64_t total = attributes.allocatedSize;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        try {
            total += FileManager::defaultManager().attributesOfItem(it->path()).allocatedSize;
        } catch (const std::exception&) {
        }
    }
    return total;
}

}  // namespace

fs::path DiskCache::RootDirectory::path(const FileManager& files) const {
    if (const auto* custom = std::get_if<Custom>(&value)) return custom->path;
    if (const auto* directory = std::get_if<platform::SearchPathDirectory>(&value))
        return files.path(*directory);
    // No application groups here: every identifier is unknown to the device.
    throw platform::ErrorObject::urlError(platform::URLError::fileDoesNotExist);
}

DiskCache::CacheExpiration DiskCache::CacheExpiration::days(std::int64_t days, FileAttribute reference) {
    return {reference, double(checkedMultiply(days, 86400))};
}

DiskCache::CacheExpiration DiskCache::CacheExpiration::hours(std::int64_t hours, FileAttribute reference) {
    return {reference, double(checkedMultiply(hours, 3600))};
}

std::shared_ptr<DiskCache> DiskCache::make(Config config) {
    std::shared_ptr<DiskCache> cache(new DiskCache(std::move(config)));
    std::weak_ptr<DiskCache> weak = cache;
    cache->backgroundTask_->task = [weak]() -> platform::Task<void> {
        auto strong = weak.lock();
        if (!strong) co_return;
        try {
            co_await strong->sweep();
        } catch (const std::exception&) {
        }
    };
    return cache;
}

DiskCache::DiskCache(Config config)
    : config_(std::move(config)), backgroundTask_(RemoteAssets::BackgroundTask::make()) {
    try {
        rootPath_ = cacheDirectory();
    } catch (const std::exception&) {
    }
}

fs::path DiskCache::cacheDirectory() const {
    auto& files = FileManager::defaultManager();
    fs::path folder = config_.directory.path(files) /
                      (std::string(kFolderPrefix) + "DiskCache." + config_.cacheNamespace.rawValue);
    if (!files.directoryExists(folder)) files.createDirectory(folder, true);
    return folder;
}

fs::path DiskCache::folder() const {
    return rootPath_ ? *rootPath_ : cacheDirectory();
}

fs::path DiskCache::itemPath(const fs::path& folder, const std::string& key) const {
    return folder / config_.filenameGenerator->filename(key);
}

platform::Task<std::optional<platform::Data>> DiskCache::data(std::string key) {
    fs::path path;
    try {
        path = itemPath(folder(), key);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
    auto& files = FileManager::defaultManager();
    if (!files.fileExists(path)) co_return std::nullopt;
    co_await offThread();
    auto bytes = files.contentsIfReadable(path);
    if (bytes) {
        try {
            files.setDates(path, platform::Date::now(), std::nullopt);
        } catch (const std::exception&) {
        }
    }
    co_return bytes;
}

platform::Task<void> DiskCache::store(platform::Data data, std::string key) {
    const fs::path path = itemPath(folder(), key);
    co_await offThread();
    auto& files = FileManager::defaultManager();
    files.write(data, path);
    const auto now = platform::Date::now();
    files.setDates(path, now, now);
}

platform::URL DiskCache::fileURL(const std::string& key) {
    return platform::URL::fileURL(itemPath(folder(), key), false);
}

bool DiskCache::contains(const std::string& key) {
    try {
        return FileManager::defaultManager().fileExists(itemPath(folder(), key));
    } catch (const std::exception&) {
        return false;
    }
}

void DiskCache::moveFile(const platform::URL& source, const std::string& key) {
    auto& files = FileManager::defaultManager();
    const fs::path path = itemPath(folder(), key);
    if (files.fileExists(path)) files.removeItem(path);
    files.moveItem(source.filePath(), path);
    const auto now = platform::Date::now();
    files.setDates(path, now, now);
}

void DiskCache::markAccessed(const std::string& key) {
    try {
        FileManager::defaultManager().setDates(itemPath(folder(), key), platform::Date::now(), std::nullopt);
    } catch (const std::exception&) {
    }
}

void DiskCache::remove(const std::string& key) {
    FileManager::defaultManager().removeItem(itemPath(folder(), key));
}

void DiskCache::removeAll() {
    auto& files = FileManager::defaultManager();
    const fs::path path = folder();
    files.removeItem(path);
    try {
        if (!files.directoryExists(path)) files.createDirectory(path, true);
    } catch (const std::exception&) {
    }
}

platform::Task<void> DiskCache::sweep() {
    auto self = shared_from_this();
    co_await offThread();
    self->performSweep();
}

void DiskCache::performSweep() const {
    if (!config_.expiration) return;
    auto& files = FileManager::defaultManager();
    const fs::path path = folder();
    const auto now = platform::Date::now();

    struct Entry {
        fs::path path;
        platform::Date date;
        std::uint64_t size;
    };
    std::vector<Entry> kept;
    std::uint64_t total = 0;
    for (const auto& name : files.contentsOfDirectory(path)) {
        if (name.starts_with(".")) continue;
        const fs::path item = path / name;
        platform::FileAttributes attributes;
        try {
            attributes = files.attributesOfItem(item);
        } catch (const std::exception&) {
            continue;
        }
        const auto date = referenceDate(attributes, config_.expiration->reference);
        if (now - date > config_.expiration->age) {
            try {
                files.removeItem(item);
            } catch (const std::exception&) {
            }
            continue;
        }
        const auto size = allocatedSize(item, attributes);
        if (size > std::numeric_limits<std::uint64_t>::max() - total)
            throw std::overflow_error("Cache size overflows");
        total += size;
        kept.push_back({item, date, size});
    }

    if (!config_.sizeLimit || std::int64_t(total) <= *config_.sizeLimit) return;
    const std::uint64_t target = std::uint64_t(std::max<std::int64_t>(*config_.sizeLimit, 0) / 2);
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Entry& a, const Entry& b) { return a.date < b.date; });
    for (const auto& entry : kept) {
        if (total <= target) break;
        try {
            files.removeItem(entry.path);
            total -= entry.size;
        } catch (const std::exception&) {
        }
    }
}

}  // namespace mirevan
