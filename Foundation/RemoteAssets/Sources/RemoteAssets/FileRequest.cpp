#include <RemoteAssets/FileRequest.h>

#include <algorithm>

namespace mirevan {

std::string processorsKeyPrefix(std::vector<std::string> identifiers) {
    if (identifiers.empty()) return {};
    std::sort(identifiers.begin(), identifiers.end());
    std::string prefix;
    for (const auto& identifier : identifiers) {
        if (!prefix.empty()) prefix += ".";
        prefix += identifier;
    }
    return prefix + "_";
}

std::string FileRequest::cacheKey() const {
    std::vector<std::string> identifiers;
    for (const auto& processor : processors) identifiers.push_back(processor->identifier());
    return processorsKeyPrefix(std::move(identifiers)) + remoteURL.absoluteString();
}

}  // namespace mirevan
