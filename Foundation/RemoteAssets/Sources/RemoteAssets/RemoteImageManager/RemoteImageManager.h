#pragma once

#include <RemoteAssets/ImageCache.h>
#include <RemoteAssets/RemoteImageManager/RemoteImageProviding.h>
#include <RemoteAssets/SharedLoad.h>

#include <Runtime/Actor.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace mirevan {

// Images from the image cache or the network, one load per cache key however many callers wait:
// the key is looked up and a new load recorded in one turn of the task table, so callers that miss
// together share one transfer and one decode.
class RemoteImageManager final : public RemoteImageProviding {
public:
    explicit RemoteImageManager(std::shared_ptr<ImageCache> imageCache);

    platform::Task<platform::ui::UIImage> image(ImageRequest request) override;
    platform::Task<platform::ui::UIImage> image(platform::ui::UIImage image, ImageRequest request) override;
    std::optional<platform::ui::UIImage> cachedImage(const ImageRequest& request) override;

    const std::shared_ptr<ImageCache>& imageCache() const { return imageCache_; }

private:
    using Load = SharedLoad<platform::ui::UIImage>;

    // The loads in flight by cache key.
    class TasksStorage final : public platform::Actor {
    public:
        // Joins the key's running load, or starts `make()` and records it (`replace`: always start).
        platform::Task<Load> loadFor(std::string key,
                                     std::function<platform::Task<platform::ui::UIImage>()> make,
                                     bool replace);
        platform::Task<void> remove(std::string key);

    private:
        std::map<std::string, Load> tasks_;
    };

    static platform::Task<platform::ui::UIImage> await(std::shared_ptr<TasksStorage> storage, std::string key,
                                                       Load load);
    static platform::Task<platform::ui::UIImage> networkLoad(std::shared_ptr<ImageCache> cache,
                                                             ImageRequest request, std::string key);
    static platform::Task<platform::ui::UIImage> processedLoad(std::shared_ptr<ImageCache> cache,
                                                               platform::ui::UIImage image,
                                                               ImageRequest request, std::string key);

    std::shared_ptr<ImageCache> imageCache_;
    std::shared_ptr<TasksStorage> activeLoadings_;
};

}  // namespace mirevan
