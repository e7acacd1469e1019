#pragma once

#include <Core/Data.h>
#include <Core/URL.h>
#include <Graphics/Image.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class DispatchQueue;
}

namespace mirevan {

// What the image downloaders need of an image cache.
class QZImagesCacheProtocol {
public:
    using QueryDone = std::function<void(std::optional<platform::gfx::Image>, std::optional<platform::Data>)>;

    virtual ~QZImagesCacheProtocol() = default;
    // Looks the key up; `done` runs once, on the main queue, with nothing on a miss. The returned
    // block cancels the lookup while it has not been answered.
    virtual std::function<void()> queryCacheForKey(const std::string& key, QueryDone done) = 0;
    // Store on disk only; neither reports failure.
    virtual void storeImage(const platform::gfx::Image& image, const std::string& key) = 0;
    virtual void storeImageData(const platform::Data& data, const std::string& key) = 0;
    virtual std::string cacheKeyForURL(const platform::URL& url) const = 0;
};

// The object layer's image cache: a memory part of at most 50 images and a disk part, one file per
// key (named by the key's digest, so no key can name a path) in the caches folder. Disk reads and
// writes run in order on one private queue; answers come on the main queue. The memory part is
// only touched on the main thread, so call it from there.
class ImagesCache : public QZImagesCacheProtocol, public std::enable_shared_from_this<ImagesCache> {
public:
    static constexpr std::size_t kMemoryCountLimit = 50;

    // The cache over "images" in the sandbox's caches folder (a new one when the sandbox root
    // changed since the last call).
    static const std::shared_ptr<ImagesCache>& shared();
    static std::shared_ptr<ImagesCache> make(std::filesystem::path folder);

    std::function<void()> queryCacheForKey(const std::string& key, QueryDone done) override;
    void storeImage(const platform::gfx::Image& image, const std::string& key) override;
    void storeImageData(const platform::Data& data, const std::string& key) override;
    std::string cacheKeyForURL(const platform::URL& url) const override { return url.absoluteString(); }

    std::size_t memoryCount() const { return memory_.size(); }
    const std::filesystem::path& folder() const { return folder_; }

    // Forgets every image, in memory and on disk; returns once the folder is gone, after the disk
    // writes asked for before. Main thread.
    void removeAll();

    explicit ImagesCache(std::filesystem::path folder);

private:
    std::filesystem::path fileForKey(const std::string& key) const;
    void remember(const std::string& key, const platform::gfx::Image& image);
    void write(const std::string& key, platform::Data bytes);

    std::filesystem::path folder_;
    std::shared_ptr<platform::DispatchQueue> queue_;
    // Most recently used first.
    std::list<std::pair<std::string, platform::gfx::Image>> memory_;
    std::map<std::string, std::list<std::pair<std::string, platform::gfx::Image>>::iterator> memoryIndex_;
};

using QZImagesCache = ImagesCache;

}  // namespace mirevan
