#pragma once

#include <RemoteAssets/Executors.h>
#include <RemoteAssets/ImageCoder.h>
#include <RemoteAssets/RemoteImageManager/ImageProcessor.h>

#include <Core/URL.h>

#include <memory>
#include <string>
#include <vector>

namespace mirevan {

// One remote image: its address, its processors, what fetches its bytes and what codes them.
struct ImageRequest {
    platform::URL remoteURL;
    std::vector<ImageProcessorPtr> processors;
    std::shared_ptr<const ImageCoder> coder;
    std::shared_ptr<const DataTaskExecutor> executor;

    // The processors' identifiers sorted and joined with "." and a trailing "_" (none without
    // processors), then the address.
    std::string cacheKey() const;

    friend bool operator==(const ImageRequest& a, const ImageRequest& b) {
        return a.cacheKey() == b.cacheKey();
    }
};

}  // namespace mirevan
