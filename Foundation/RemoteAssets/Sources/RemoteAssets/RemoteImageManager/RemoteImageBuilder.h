#pragma once

#include <RemoteAssets/PrivateExecutor.h>
#include <RemoteAssets/RemoteImageManager/RemoteImageProviding.h>

#include <CommonTypes/AsyncValue.h>
#include <Networking/HttpClientProtocol.h>

#include <memory>
#include <vector>

namespace mirevan {

// What feature code holds to show remote images: a provider, an executor, processors and a coder.
class RemoteImageBuilder {
public:
    RemoteImageBuilder(std::shared_ptr<RemoteImageProviding> imageProvider,
                       std::shared_ptr<HttpClientProtocol> httpClient, NetworkRequestOptions options);
    RemoteImageBuilder(std::shared_ptr<RemoteImageProviding> imageProvider,
                       std::shared_ptr<ApiClientProtocol> apiClient,
                       PrivateExecutor::RequestBuilder requestBuilder, NetworkRequestOptions options);

    RemoteImageBuilder adding(std::vector<ImageProcessorPtr> processors) const;
    RemoteImageBuilder with(std::shared_ptr<const ImageCoder> coder) const;
    ImageRequest request(const platform::URL& url) const { return {url, processors_, coder_, executor_}; }

    // The image, at hand synchronously when it is in memory; with `retryOnNetworkErrors` 5xx
    // answers, offline, time-outs and lost connections are tried again after 1, 2, 3, 5 … seconds.
    AsyncValue<platform::ui::UIImage> image(const platform::URL& url, bool retryOnNetworkErrors) const;

    const std::shared_ptr<RemoteImageProviding>& imageProvider() const { return imageProvider_; }

private:
    std::shared_ptr<RemoteImageProviding> imageProvider_;
    std::shared_ptr<const DataTaskExecutor> executor_;
    std::vector<ImageProcessorPtr> processors_;
    std::shared_ptr<const ImageCoder> coder_;
};

}  // namespace mirevan
