#include <RemoteAssets/ImageCache.h>

#include <RemoteAssets/DiskCache.h>

#include <Logger/Logger.h>
#include <Utilities/LogMasking.h>

namespace mirevan {

std::shared_ptr<ImageCache> ImageCache::make() {
    DiskCache::Config config{
        .cacheNamespace = {"images"},
        .directory = DiskCache::RootDirectory::caches(),
        .sizeLimit = std::nullopt,
        .expiration = DiskCache::CacheExpiration{DiskCache::CacheExpiration::FileAttribute::accessed, 604800},
    };
    auto memory = std::make_shared<MemoryCache<std::string, platform::ui::UIImage>>(
        MemoryCacheConfig{std::nullopt, kMemoryCostLimit}, &decodedBytes);
    return make(DiskCache::make(std::move(config)), std::move(memory));
}

std::shared_ptr<ImageCache> ImageCache::make(std::shared_ptr<DiskCaching> diskCache,
                                             std::shared_ptr<Memory> memoryCache) {
    return std::shared_ptr<ImageCache>(new ImageCache(std::move(diskCache), std::move(memoryCache)));
}

std::uint64_t ImageCache::decodedBytes(const platform::ui::UIImage& image) {
    auto bytes = [](const platform::gfx::Image& bitmap) {
        return std::uint64_t(bitmap.pixelWidth()) * std::uint64_t(bitmap.pixelHeight()) * 4;
    };
    std::uint64_t total = bytes(image.image());
    for (const auto& frame : image.frames()) total += bytes(frame);
    return total;
}

platform::Task<std::optional<platform::ui::UIImage>> ImageCache::image(
    std::string key, std::shared_ptr<const ImageDecoding> decoder) {
    if (auto cached = memoryCache_->value(key)) co_return cached;
    auto memory = memoryCache_;
    auto disk = diskCache_;
    auto bytes = co_await disk->data(key);
    if (!bytes) co_return std::nullopt;
    auto decoded = decoder->decode(*bytes);
    if (!decoded) {
        LogError([key, name = decoder->description()] {
            return "Failed to decode image data for " + loggableURL(key) + " with " + name;
        });
        co_return std::nullopt;
    }
    memory->set(*decoded, key);
    co_return decoded;
}

std::optional<platform::ui::UIImage> ImageCache::cachedImage(const std::string& key) {
    return memoryCache_->value(key);
}

void ImageCache::setImage(platform::ui::UIImage image, std::optional<platform::Data> originalData,
                          std::shared_ptr<const ImageEncoding> encoder, const std::string& key) {
    memoryCache_->set(image, key);
    storeToDisk(shared_from_this(), std::move(image), std::move(originalData), std::move(encoder), key)
        .detach();
}

platform::Task<void> ImageCache::storeToDisk(std::shared_ptr<ImageCache> self, platform::ui::UIImage image,
                                             std::optional<platform::Data> originalData,
                                             std::shared_ptr<const ImageEncoding> encoder, std::string key) {
    try {
        platform::Data bytes = originalData ? std::move(*originalData) : encoder->encode(image);
        co_await self->diskCache_->store(std::move(bytes), std::move(key));
    } catch (const std::exception& error) {
        LogError([message = std::string(error.what())] {
            return "Failed to store image to the disk cache: " + message;
        });
    }
}

void ImageCache::removeImage(const std::string& key) {
    memoryCache_->remove(key);
    try {
        diskCache_->remove(key);
    } catch (const std::exception&) {
    }
}

}  // namespace mirevan
