#pragma once

#include <RemoteAssets/Executors.h>
#include <RemoteAssets/FileProcessor.h>

#include <Core/URL.h>

#include <memory>
#include <string>
#include <vector>

namespace mirevan {

// One remote file: where it lives, how the download is transformed, and what downloads it.
struct FileRequest {
    platform::URL remoteURL;
    std::vector<FileProcessorPtr> processors;
    std::shared_ptr<const DownloadExecutor> executor;

    // The processors' identifiers sorted and joined with "." and a trailing "_" (none without
    // processors), then the address.
    std::string cacheKey() const;

    friend bool operator==(const FileRequest& a, const FileRequest& b) {
        return a.cacheKey() == b.cacheKey();
    }
};

// The cache-key prefix of a list of identifiers.
std::string processorsKeyPrefix(std::vector<std::string> identifiers);

}  // namespace mirevan
