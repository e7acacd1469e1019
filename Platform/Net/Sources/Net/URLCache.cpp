#include "Net/URLCache.h"

#include "Net/Detail/HeaderFields.h"

#include <Core/ErrorObject.h>
#include <Core/FileManager.h>

#include <openssl/sha.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform::net {
namespace {

std::mutex sharedMutex;
std::shared_ptr<URLCache> sharedCache;

std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The value of one Cache-Control directive (empty text for a bare directive).
std::optional<std::string> directive(const HTTPURLResponse& response, std::string_view name) {
    const auto header = response.value("Cache-Control");
    if (!header) return std::nullopt;
    std::stringstream parts(lowercase(*header));
    std::string part;
    while (std::getline(parts, part, ',')) {
        part.erase(0, part.find_first_not_of(" \t"));
        part.erase(part.find_last_not_of(" \t") + 1);
        const auto equals = part.find('=');
        if (part.substr(0, equals) != name) continue;
        if (equals == std::string::npos) return std::string();
        std::string value = part.substr(equals + 1);
        if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

std::optional<double> maxAge(const HTTPURLResponse& response) {
    const auto value = directive(response, "max-age");
    if (!value) return std::nullopt;
    long long seconds = 0;
    if (std::from_chars(value->data(), value->data() + value->size(), seconds).ec != std::errc{})
        return std::nullopt;
    return static_cast<double>(seconds);
}

// The request's values of the fields the answer varies on.
std::vector<std::pair<std::string, std::optional<std::string>>> variedFields(const HTTPURLResponse& response,
                                                                             const URLRequest& request) {
    std::vector<std::pair<std::string, std::optional<std::string>>> fields;
    const auto vary = response.value("Vary");
    if (!vary) return fields;
    std::stringstream names(*vary);
    std::string name;
    while (std::getline(names, name, ',')) {
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        if (!name.empty()) fields.emplace_back(lowercase(name), request.value(name));
    }
    return fields;
}

bool matchesVary(const CachedURLResponse& cached, const URLRequest& request) {
    return std::all_of(cached.variedFields.begin(), cached.variedFields.end(),
                       [&](const auto& field) { return request.value(field.first) == field.second; });
}

std::size_t costOf(const CachedURLResponse& cached) {
    std::size_t cost = cached.data.size() + cached.response.url.absoluteString().size() + 64;
    for (const auto& [name, value] : cached.response.allHeaderFields) cost += name.size() + value.size() + 4;
    return cost;
}

std::string keyFor(const URLRequest& request) {
    return request.url.absoluteString();
}

std::string hashOf(const std::string& key) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(key.data()), key.size(), digest);
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : digest) {
        text.push_back(hex[byte >> 4]);
        text.push_back(hex[byte & 15]);
    }
    return text;
}

std::filesystem::path resolveDirectory(std::filesystem::path directory) {
    if (directory.empty() || directory.is_absolute()) return directory;
    std::filesystem::path root;
    if (const char* home = std::getenv("MIREVAN_HOME"); home && *home) {
        root = home;
    } else if (const char* user = std::getenv("HOME"); user && *user) {
        root = std::filesystem::path(user) / ".local/share/mirevan";
    } else {
        root = std::filesystem::temp_directory_path() / "mirevan";
    }
    return root / "Library" / "Caches" / directory;
}

constexpr std::string_view kEntryFormat = "entry 2";

// One file per entry: the format line, the URL, the wall time it was stored, the status, the
// version, the header count, the headers (name and value on a line each), the count of varied
// fields, each as its name and "=value" or "!" (absent), then the body. Files of an older format
// read as missing.
void writeEntry(const std::filesystem::path& path, const std::string& key, const CachedURLResponse& cached) {
    std::ostringstream out;
    out.precision(17);
    out << kEntryFormat << '\n'
        << key << '\n'
        << cached.storedAt << '\n'
        << cached.response.statusCode << '\n'
        << cached.response.httpVersion << '\n'
        << cached.response.allHeaderFields.size() << '\n';
    for (const auto& [name, value] : cached.response.allHeaderFields) out << name << '\n' << value << '\n';
    out << cached.variedFields.size() << '\n';
    for (const auto& [name, value] : cached.variedFields)
        out << name << '\n' << (value ? "=" + *value : "!") << '\n';
    out.write(reinterpret_cast<const char*>(cached.data.data()),
              static_cast<std::streamsize>(cached.data.size()));
    try {
        // Atomic and private to the user: answers hold the user's data.
        FileManager::defaultManager().write(Data(std::move(out).str()), path);
    } catch (const ErrorObject&) {
        // A cache that cannot write just keeps the entry in memory.
    }
}

// The cache folder, private to the user; nothing when it cannot be made.
void createFolder(const std::filesystem::path& directory) {
    try {
        FileManager::defaultManager().createDirectory(directory);
    } catch (const ErrorObject&) {
    }
}

std::optional<CachedURLResponse> readEntry(const std::filesystem::path& path, const std::string& key) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string format, storedKey, storedAt, status, version, count;
    if (!std::getline(in, format) || format != kEntryFormat || !std::getline(in, storedKey) ||
        storedKey != key || !std::getline(in, storedAt) || !std::getline(in, status) ||
        !std::getline(in, version) || !std::getline(in, count)) {
        return std::nullopt;
    }
    auto url = URL::parse(key);
    if (!url) return std::nullopt;
    CachedURLResponse cached{HTTPURLResponse{*url, 0, {}, version}, {}, 0, {}};
    try {
        cached.storedAt = std::stod(storedAt);
        cached.response.statusCode = std::stoll(status);
        const long headers = std::stol(count);
        for (long i = 0; i < headers; ++i) {
            std::string name, value;
            if (!std::getline(in, name) || !std::getline(in, value)) return std::nullopt;
            cached.response.allHeaderFields[name] = value;
        }
        std::string variedCount;
        if (!std::getline(in, variedCount)) return std::nullopt;
        const long varied = std::stol(variedCount);
        for (long i = 0; i < varied; ++i) {
            std::string name, value;
            if (!std::getline(in, name) || !std::getline(in, value) || value.empty()) return std::nullopt;
            cached.variedFields.emplace_back(
                name, value[0] == '=' ? std::optional<std::string>(value.substr(1)) : std::nullopt);
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    cached.data = Data(body);
    return cached;
}

}  // namespace

URLCache::URLCache(std::size_t memoryCapacity, std::size_t diskCapacity, std::filesystem::path directory)
    : memoryCapacity_(memoryCapacity),
      diskCapacity_(diskCapacity),
      directory_(resolveDirectory(std::move(directory))) {
    if (directory_.empty() || diskCapacity_ == 0) return;
    createFolder(directory_);
    std::error_code error;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::directory_entry>> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
        if (entry.is_regular_file(error) && entry.path().extension() == ".entry") {
            files.emplace_back(entry.last_write_time(error), entry);
        }
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::lock_guard lock(mutex_);
    for (const auto& [time, entry] : files) {
        const std::size_t size = entry.file_size(error);
        disk_[entry.path().stem().string()] = {size, nextOrder_++};
        diskUsage_ += size;
    }
    trimDiskLocked();
}

std::shared_ptr<URLCache> URLCache::shared() {
    std::lock_guard lock(sharedMutex);
    if (!sharedCache) sharedCache = std::make_shared<URLCache>(512 * 1024, 0, std::filesystem::path());
    return sharedCache;
}

void URLCache::setShared(std::shared_ptr<URLCache> cache) {
    std::lock_guard lock(sharedMutex);
    sharedCache = std::move(cache);
}

std::filesystem::path URLCache::fileFor(const std::string& key) const {
    return directory_ / (hashOf(key) + ".entry");
}

std::optional<CachedURLResponse> URLCache::lookup(const URLRequest& request) const {
    const std::string key = keyFor(request);
    std::optional<CachedURLResponse> cached;
    if (auto found = memoryIndex_.find(key); found != memoryIndex_.end()) {
        memory_.splice(memory_.begin(), memory_, found->second);
        cached = found->second->second;
    } else if (!directory_.empty()) {
        auto onDisk = disk_.find(hashOf(key));
        if (onDisk == disk_.end()) return std::nullopt;
        cached = readEntry(fileFor(key), key);
        if (cached) onDisk->second.order = nextOrder_++;
    }
    if (cached && !matchesVary(*cached, request)) return std::nullopt;
    return cached;
}

std::optional<CachedURLResponse> URLCache::cachedResponse(const URLRequest& request) const {
    std::lock_guard lock(mutex_);
    return lookup(request);
}

void URLCache::storeCachedResponse(CachedURLResponse cached, const URLRequest& request) {
    cached.variedFields = variedFields(cached.response, request);
    std::lock_guard lock(mutex_);
    storeLocked(keyFor(request), std::move(cached));
}

void URLCache::storeLocked(const std::string& key, CachedURLResponse cached) {
    removeLocked(key);
    const std::size_t cost = costOf(cached);
    if (!directory_.empty() && cost <= diskCapacity_ / 20) {
        std::error_code error;
        createFolder(directory_);
        writeEntry(fileFor(key), key, cached);
        const std::size_t size = std::filesystem::file_size(fileFor(key), error);
        if (!error) {
            disk_[hashOf(key)] = {size, nextOrder_++};
            diskUsage_ += size;
            trimDiskLocked();
        }
    }
    if (cost <= memoryCapacity_ / 20) {
        memory_.emplace_front(key, std::move(cached));
        memoryIndex_[key] = memory_.begin();
        memoryUsage_ += cost;
        trimMemoryLocked();
    }
}

void URLCache::removeLocked(const std::string& key) {
    if (auto found = memoryIndex_.find(key); found != memoryIndex_.end()) {
        memoryUsage_ -= costOf(found->second->second);
        memory_.erase(found->second);
        memoryIndex_.erase(found);
    }
    if (auto found = disk_.find(hashOf(key)); found != disk_.end()) {
        diskUsage_ -= found->second.size;
        disk_.erase(found);
        std::error_code ignored;
        std::filesystem::remove(fileFor(key), ignored);
    }
}

void URLCache::trimMemoryLocked() {
    while (memoryUsage_ > memoryCapacity_ && !memory_.empty()) {
        memoryUsage_ -= costOf(memory_.back().second);
        memoryIndex_.erase(memory_.back().first);
        memory_.pop_back();
    }
}

void URLCache::trimDiskLocked() {
    while (diskUsage_ > diskCapacity_ && !disk_.empty()) {
        auto oldest = std::min_element(disk_.begin(), disk_.end(), [](const auto& a, const auto& b) {
            return a.second.order < b.second.order;
        });
        diskUsage_ -= oldest->second.size;
        std::error_code ignored;
        std::filesystem::remove(directory_ / (oldest->first + ".entry"), ignored);
        disk_.erase(oldest);
    }
}

void URLCache::removeCachedResponse(const URLRequest& request) {
    std::lock_guard lock(mutex_);
    removeLocked(keyFor(request));
}

void URLCache::removeAllCachedResponses() {
    std::lock_guard lock(mutex_);
    memory_.clear();
    memoryIndex_.clear();
    memoryUsage_ = 0;
    for (const auto& [hash, entry] : disk_) {
        std::error_code ignored;
        std::filesystem::remove(directory_ / (hash + ".entry"), ignored);
    }
    disk_.clear();
    diskUsage_ = 0;
}

std::size_t URLCache::currentMemoryUsage() const {
    std::lock_guard lock(mutex_);
    return memoryUsage_;
}

std::size_t URLCache::currentDiskUsage() const {
    std::lock_guard lock(mutex_);
    return diskUsage_;
}

std::optional<CachedURLResponse> URLCache::freshResponse(const URLRequest& request, double now,
                                                         bool anyAge) const {
    std::lock_guard lock(mutex_);
    auto cached = lookup(request);
    if (!cached) return std::nullopt;
    if (anyAge) return cached;
    if (directive(cached->response, "no-cache")) return std::nullopt;
    const auto age = maxAge(cached->response);
    if (!age || now - cached->storedAt >= *age) return std::nullopt;
    return cached;
}

std::optional<std::vector<std::pair<std::string, std::string>>> URLCache::validators(
    const URLRequest& request) const {
    if (request.value("If-None-Match") || request.value("If-Modified-Since")) return std::nullopt;
    std::lock_guard lock(mutex_);
    auto cached = lookup(request);
    if (!cached) return std::nullopt;
    std::vector<std::pair<std::string, std::string>> headers;
    if (auto tag = cached->response.value("ETag")) headers.emplace_back("If-None-Match", *tag);
    if (auto modified = cached->response.value("Last-Modified"))
        headers.emplace_back("If-Modified-Since", *modified);
    if (headers.empty()) return std::nullopt;
    return headers;
}

std::optional<CachedURLResponse> URLCache::revalidated(const URLRequest& request,
                                                       const HTTPURLResponse& notModified, double now) {
    std::lock_guard lock(mutex_);
    const std::string key = keyFor(request);
    auto cached = lookup(request);
    if (!cached) return std::nullopt;
    for (const auto& [name, value] : notModified.allHeaderFields) {
        const std::string lower = lowercase(name);
        if (lower == "cache-control" || lower == "etag" || lower == "expires" || lower == "date") {
            std::erase_if(cached->response.allHeaderFields,
                          [&](const auto& entry) { return lowercase(entry.first) == lower; });
            cached->response.allHeaderFields[name] = value;
        }
    }
    cached->storedAt = now;
    storeLocked(key, *cached);
    return cached;
}

void URLCache::store(const URLRequest& request, const HTTPURLResponse& response, const Data& data,
                     double now) {
    if (request.httpMethod != "GET" || response.statusCode != 200) return;
    if (directive(response, "no-store") || directive(response, "private")) return;
    if (auto vary = response.value("Vary"); vary && vary->find('*') != std::string::npos) return;
    const bool hasCredentials =
        std::any_of(request.allHTTPHeaderFields.begin(), request.allHTTPHeaderFields.end(),
                    [](const auto& field) { return detail::isCredentialField(field.first); });
    if (hasCredentials && !directive(response, "public")) return;
    if (!maxAge(response) && !response.value("ETag") && !response.value("Last-Modified")) return;
    std::lock_guard lock(mutex_);
    storeLocked(keyFor(request), CachedURLResponse{response, data, now, variedFields(response, request)});
}

}  // namespace platform::net
