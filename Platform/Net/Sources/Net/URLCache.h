#pragma once

#include <Core/Data.h>
#include <Net/HTTPURLResponse.h>
#include <Net/URLRequest.h>

#include <cstddef>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::net {

struct CachedURLResponse {
    HTTPURLResponse response;
    Data data;
    // Wall time (Clock::now()) when it was stored.
    double storedAt = 0;
    // The fields the answer's "Vary" names, with the values the stored request had (absent: the
    // request had no such field). Filled in when the answer is stored.
    std::vector<std::pair<std::string, std::optional<std::string>>> variedFields = {};
};

// An HTTP cache for GET answers with status 200, in memory and on disk, each bounded by its
// capacity (least recently used entries go first; an entry larger than a twentieth of a capacity
// is not kept there). Answers with "Cache-Control: max-age" are served while fresh; answers with
// an "ETag" or "Last-Modified" are revalidated. A stored answer serves only requests whose fields
// named by its "Vary" match the stored request's. Never kept: "no-store", "private", "Vary: *",
// and answers to requests with credentials (Authorization, Cookie, X-Auth-Token) unless they say
// "public": one cache serves whoever is signed in. Thread-safe.
class URLCache {
public:
    // `directory` empty: memory only. A relative directory lives in the app's caches folder
    // ($MIREVAN_HOME/Library/Caches).
    URLCache(std::size_t memoryCapacity, std::size_t diskCapacity, std::filesystem::path directory);

    static std::shared_ptr<URLCache> shared();
    static void setShared(std::shared_ptr<URLCache> cache);

    std::optional<CachedURLResponse> cachedResponse(const URLRequest& request) const;
    void storeCachedResponse(CachedURLResponse cached, const URLRequest& request);
    void removeCachedResponse(const URLRequest& request);
    // Everything, in memory and on disk (at logout).
    void removeAllCachedResponses();

    std::size_t memoryCapacity() const { return memoryCapacity_; }
    std::size_t diskCapacity() const { return diskCapacity_; }
    std::size_t currentMemoryUsage() const;
    std::size_t currentDiskUsage() const;
    const std::filesystem::path& directory() const { return directory_; }

    // Used by URL sessions: a stored answer that may be used without asking the server.
    std::optional<CachedURLResponse> freshResponse(const URLRequest& request, double now, bool anyAge) const;
    // Conditional headers for revalidating a stored answer.
    std::optional<std::vector<std::pair<std::string, std::string>>> validators(
        const URLRequest& request) const;
    // The stored answer after the server said 304 (and its age restarts).
    std::optional<CachedURLResponse> revalidated(const URLRequest& request,
                                                 const HTTPURLResponse& notModified, double now);
    // Keeps the answer if HTTP allows it.
    void store(const URLRequest& request, const HTTPURLResponse& response, const Data& data, double now);

private:
    struct DiskEntry {
        std::size_t size;
        std::uint64_t order;
    };

    std::optional<CachedURLResponse> lookup(const URLRequest& request) const;
    void storeLocked(const std::string& key, CachedURLResponse cached);
    void removeLocked(const std::string& key);
    void trimMemoryLocked();
    void trimDiskLocked();
    std::filesystem::path fileFor(const std::string& key) const;

    const std::size_t memoryCapacity_;
    const std::size_t diskCapacity_;
    const std::filesystem::path directory_;

    mutable std::mutex mutex_;
    // Most recently used first.
    mutable std::list<std::pair<std::string, CachedURLResponse>> memory_;
    mutable std::map<std::string, std::list<std::pair<std::string, CachedURLResponse>>::iterator>
        memoryIndex_;
    std::size_t memoryUsage_ = 0;
    mutable std::map<std::string, DiskEntry> disk_;
    std::size_t diskUsage_ = 0;
    mutable std::uint64_t nextOrder_ = 1;
};

}  // namespace platform::net
