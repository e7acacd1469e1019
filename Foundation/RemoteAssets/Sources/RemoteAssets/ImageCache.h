#pragma once

#include <RemoteAssets/DiskCaching.h>
#include <RemoteAssets/ImageCoder.h>
#include <RemoteAssets/MemoryCache.h>

#include <memory>
#include <optional>
#include <string>

namespace mirevan {

// Decoded images in memory in front of their bytes on disk. Keys are image cache keys (processors'
// prefix and the address); the log shows them with their URL queries masked, since signed
// addresses carry their signature there.
class ImageCache : public std::enable_shared_from_this<ImageCache> {
public:
    using Memory = MemoryCaching<std::string, platform::ui::UIImage>;

    // The memory level's byte budget.
    static constexpr std::int64_t kMemoryCostLimit = 150LL * 1024 * 1024;

    // The standard configuration: the disk cache "images" in the caches folder, expiring 7 days after
    // the last use, and a memory level bounded by decoded bytes.
    static std::shared_ptr<ImageCache> make();
    static std::shared_ptr<ImageCache> make(std::shared_ptr<DiskCaching> diskCache,
                                            std::shared_ptr<Memory> memoryCache);

    // Bytes a decoded image holds in memory: its bitmap and its animation frames.
    static std::uint64_t decodedBytes(const platform::ui::UIImage& image);

    // Memory first, then disk (decoded and promoted to memory); never throws.
    platform::Task<std::optional<platform::ui::UIImage>> image(std::string key,
                                                               std::shared_ptr<const ImageDecoding> decoder);
    std::optional<platform::ui::UIImage> cachedImage(const std::string& key);
    // Into memory at once; to disk in the background (`originalData` as they are, else encoded).
    void setImage(platform::ui::UIImage image, std::optional<platform::Data> originalData,
                  std::shared_ptr<const ImageEncoding> encoder, const std::string& key);
    void removeImage(const std::string& key);

    const std::shared_ptr<DiskCaching>& diskCache() const { return diskCache_; }

private:
    ImageCache(std::shared_ptr<DiskCaching> diskCache, std::shared_ptr<Memory> memoryCache)
        : memoryCache_(std::move(memoryCache)), diskCache_(std::move(diskCache)) {}

    static platform::Task<void> storeToDisk(std::shared_ptr<ImageCache> self, platform::ui::UIImage image,
                                            std::optional<platform::Data> originalData,
                                            std::shared_ptr<const ImageEncoding> encoder, std::string key);

    std::shared_ptr<Memory> memoryCache_;
    std::shared_ptr<DiskCaching> diskCache_;
};

}  // namespace mirevan
