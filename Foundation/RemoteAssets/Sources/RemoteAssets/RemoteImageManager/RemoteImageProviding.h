#pragma once

#include <RemoteAssets/RemoteImageManager/ImageRequest.h>

#include <optional>

namespace mirevan {

class RemoteImageProviding {
public:
    virtual ~RemoteImageProviding() = default;
    virtual platform::Task<platform::ui::UIImage> image(ImageRequest request) = 0;
    // Processes an image the caller already holds and caches it under the request's key.
    virtual platform::Task<platform::ui::UIImage> image(platform::ui::UIImage image,
                                                        ImageRequest request) = 0;
    // The image in memory for the request's key; never reads the disk.
    virtual std::optional<platform::ui::UIImage> cachedImage(const ImageRequest& request) = 0;
};

}  // namespace mirevan
