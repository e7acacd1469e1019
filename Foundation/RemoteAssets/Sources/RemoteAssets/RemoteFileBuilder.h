#pragma once

#include <RemoteAssets/FileRequest.h>
#include <RemoteAssets/PrivateExecutor.h>
#include <RemoteAssets/RemoteFileProviding.h>

#include <CommonTypes/AsyncValue.h>
#include <Networking/HttpClientProtocol.h>

#include <memory>
#include <vector>

namespace mirevan {

// What feature code holds to get remote files: a provider, an executor and processors.
class RemoteFileBuilder {
public:
    RemoteFileBuilder(std::shared_ptr<RemoteFileProviding> fileProvider,
                      std::shared_ptr<HttpClientProtocol> httpClient, NetworkRequestOptions options);
    RemoteFileBuilder(std::shared_ptr<RemoteFileProviding> fileProvider,
                      std::shared_ptr<ApiClientProtocol> apiClient,
                      PrivateExecutor::RequestBuilder requestBuilder, NetworkRequestOptions options);

    // A copy with `processors` after its own.
    RemoteFileBuilder adding(std::vector<FileProcessorPtr> processors) const;

    FileRequest request(const platform::URL& url) const { return {url, processors_, executor_}; }

    // The local URL of the file; with `retryOnNetworkErrors` 5xx answers, offline, time-outs and lost
    // connections are tried again after 1, 2, 3, 5 … seconds (at most 11 runs). Every read asks again.
    AsyncValue<platform::URL> file(const platform::URL& url, bool retryOnNetworkErrors) const;

private:
    std::shared_ptr<RemoteFileProviding> fileProvider_;
    std::shared_ptr<const DownloadExecutor> executor_;
    std::vector<FileProcessorPtr> processors_;
};

}  // namespace mirevan
