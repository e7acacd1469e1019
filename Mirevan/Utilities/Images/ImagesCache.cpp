#include <Mirevan/Utilities/Images/ImagesCache.h>

#include <Core/Digest.h>
#include <Core/ErrorObject.h>
#include <Core/FileManager.h>
#include <Logger/Logger.h>
#include <Runtime/DispatchQueue.h>

#include <atomic>
#include <fstream>
#include <iterator>

namespace mirevan {

const std::shared_ptr<ImagesCache>& ImagesCache::shared() {
    static std::shared_ptr<ImagesCache> cache;
    auto folder =
        platform::FileManager::defaultManager().path(platform::SearchPathDirectory::caches) / "images";
    if (!cache || cache->folder_ != folder) cache = make(std::move(folder));
    return cache;
}

std::shared_ptr<ImagesCache> ImagesCache::make(std::filesystem::path folder) {
    return std::make_shared<ImagesCache>(std::move(folder));
}

ImagesCache::ImagesCache(std::filesystem::path folder)
    : folder_(std::move(folder)),
      queue_(std::make_shared<platform::DispatchQueue>("ai.mirevan.ImagesCache")) {}

std::filesystem::path ImagesCache::fileForKey(const std::string& key) const {
    return folder_ / platform::md5Hex(key);
}

void ImagesCache::remember(const std::string& key, const platform::gfx::Image& image) {
    if (auto found = memoryIndex_.find(key); found != memoryIndex_.end()) {
        memory_.erase(found->second);
        memoryIndex_.erase(found);
    }
    memory_.emplace_front(key, image);
    memoryIndex_[key] = memory_.begin();
    if (memory_.size() > kMemoryCountLimit) {
        memoryIndex_.erase(memory_.back().first);
        memory_.pop_back();
    }
}

std::function<void()> ImagesCache::queryCacheForKey(const std::string& key, QueryDone done) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    if (auto found = memoryIndex_.find(key); found != memoryIndex_.end()) {
        auto image = found->second->second;
        platform::DispatchQueue::main()->async([done, image] { done(image, std::nullopt); });
        return [] {};
    }
    std::weak_ptr<ImagesCache> weakSelf = weak_from_this();
    const auto file = fileForKey(key);
    queue_->async([weakSelf, key, file, done, cancelled] {
        if (cancelled->load()) return;
        std::optional<platform::Data> bytes;
        if (std::ifstream in(file, std::ios::binary); in)
            bytes = platform::Data(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
        auto image = bytes ? platform::gfx::Image::decode(bytes->bytes()) : std::nullopt;
        if (!image) bytes.reset();
        platform::DispatchQueue::main()->async(
            [weakSelf, key, done, image = std::move(image), bytes = std::move(bytes)] {
                if (auto self = weakSelf.lock(); self && image) self->remember(key, *image);
                done(image, bytes);
            });
    });
    return [cancelled] { cancelled->store(true); };
}

void ImagesCache::write(const std::string& key, platform::Data bytes) {
    const auto folder = folder_;
    const auto file = fileForKey(key);
    queue_->async([folder, file, bytes = std::move(bytes)] {
        // Atomic and private to the user, like every file of the sandbox.
        try {
            const auto& files = platform::FileManager::defaultManager();
            files.createDirectory(folder);
            files.write(bytes, file);
        } catch (const platform::ErrorObject&) {
            LogWarn("Image cache could not write " + file.string());
        }
    });
}

void ImagesCache::removeAll() {
    memory_.clear();
    memoryIndex_.clear();
    const auto folder = folder_;
    queue_->sync([folder] {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
        if (error) LogWarn("Image cache could not remove " + folder.string() + ": " + error.message());
    });
}

void ImagesCache::storeImage(const platform::gfx::Image& image, const std::string& key) {
    write(key, platform::Data(image.pngData()));
}

void ImagesCache::storeImageData(const platform::Data& data, const std::string& key) {
    write(key, data);
}

}  // namespace mirevan
