#include <RemoteAssets/RemoteImageManager/ImageRequest.h>

#include <RemoteAssets/FileRequest.h>

namespace mirevan {

std::string ImageRequest::cacheKey() const {
    std::vector<std::string> identifiers;
    for (const auto& processor : processors) identifiers.push_back(processor->identifier());
    return processorsKeyPrefix(std::move(identifiers)) + remoteURL.absoluteString();
}

}  // namespace mirevan
