#include <RemoteAssets/RemoteImageManager/RemoteImageManager.h>

#include <Core/ErrorObject.h>

namespace mirevan {

using platform::ui::UIImage;

RemoteImageManager::RemoteImageManager(std::shared_ptr<ImageCache> imageCache)
    : imageCache_(std::move(imageCache)), activeLoadings_(std::make_shared<TasksStorage>()) {}

platform::Task<RemoteImageManager::Load> RemoteImageManager::TasksStorage::loadFor(
    std::string key, std::function<platform::Task<UIImage>()> make, bool replace) {
    co_await isolated();
    if (!replace) {
        if (auto running = tasks_.find(key); running != tasks_.end() && !running->second.isCancelled())
            co_return running->second;
    }
    Load load(make());
    tasks_.insert_or_assign(key, load);
    co_return load;
}

platform::Task<void> RemoteImageManager::TasksStorage::remove(std::string key) {
    co_await isolated();
    tasks_.erase(key);
}

platform::Task<UIImage> RemoteImageManager::await(std::shared_ptr<TasksStorage> storage, std::string key,
                                                  Load load) {
    std::optional<UIImage> image;
    std::exception_ptr error;
    try {
        image = co_await load.value();
    } catch (...) {
        error = std::current_exception();
    }
    co_await storage->remove(key);
    if (error) std::rethrow_exception(error);
    co_return std::move(*image);
}

platform::Task<UIImage> RemoteImageManager::image(ImageRequest request) {
    const std::string key = request.cacheKey();
    auto cache = imageCache_;
    auto storage = activeLoadings_;
    auto cached = co_await cache->image(key, request.coder);
    if (cached) co_return std::move(*cached);
    // Named, not a temporary of the co_await: g++ 12 may destroy such a temporary twice.
    std::function<platform::Task<UIImage>()> make = [cache, request, key] {
        return networkLoad(cache, request, key);
    };
    auto load = co_await storage->loadFor(key, std::move(make), false);
    UIImage image = co_await await(storage, key, std::move(load));
    co_return image;
}

platform::Task<UIImage> RemoteImageManager::image(UIImage image, ImageRequest request) {
    const std::string key = request.cacheKey();
    auto cache = imageCache_;
    auto storage = activeLoadings_;
    std::function<platform::Task<UIImage>()> make = [cache, image, request, key] {
        return processedLoad(cache, image, request, key);
    };
    auto load = co_await storage->loadFor(key, std::move(make), true);
    UIImage processed = co_await await(storage, key, std::move(load));
    co_return processed;
}

std::optional<UIImage> RemoteImageManager::cachedImage(const ImageRequest& request) {
    return imageCache_->cachedImage(request.cacheKey());
}

platform::Task<UIImage> RemoteImageManager::networkLoad(std::shared_ptr<ImageCache> cache,
                                                        ImageRequest request, std::string key) {
    auto bytes = co_await request.executor->data(request.remoteURL);
    auto decoded = request.coder->decode(bytes);
    if (!decoded) throw platform::ErrorObject::urlError(platform::URLError::cannotParseResponse);
    UIImage image = std::move(*decoded);
    for (const auto& processor : request.processors) {
        platform::checkCancellation();
        image = co_await processor->process(std::move(image));
    }
    // Unprocessed bytes go to the disk as they came, so nothing is encoded again.
    std::optional<platform::Data> original;
    if (request.processors.empty()) original = std::move(bytes);
    cache->setImage(image, std::move(original), request.coder, key);
    co_return image;
}

platform::Task<UIImage> RemoteImageManager::processedLoad(std::shared_ptr<ImageCache> cache, UIImage image,
                                                          ImageRequest request, std::string key) {
    for (const auto& processor : request.processors) {
        platform::checkCancellation();
        image = co_await processor->process(std::move(image));
    }
    cache->setImage(image, std::nullopt, request.coder, key);
    co_return image;
}

}  // namespace mirevan
