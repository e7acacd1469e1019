#include <RemoteAssets/RemoteImageManager/RemoteImageBuilder.h>

#include <RemoteAssets/PublicExecutor.h>

#include <Networking/NetworkRetryConditions.h>
#include <Utilities/RetryTask.h>

namespace mirevan {

using platform::ui::UIImage;

RemoteImageBuilder::RemoteImageBuilder(std::shared_ptr<RemoteImageProviding> imageProvider,
                                       std::shared_ptr<HttpClientProtocol> httpClient,
                                       NetworkRequestOptions options)
    : imageProvider_(std::move(imageProvider)),
      executor_(std::make_shared<PublicExecutor>(std::move(httpClient), options)),
      coder_(std::make_shared<DefaultImageCoder>()) {}

RemoteImageBuilder::RemoteImageBuilder(std::shared_ptr<RemoteImageProviding> imageProvider,
                                       std::shared_ptr<ApiClientProtocol> apiClient,
                                       PrivateExecutor::RequestBuilder requestBuilder,
                                       NetworkRequestOptions options)
    : imageProvider_(std::move(imageProvider)),
      executor_(std::make_shared<PrivateExecutor>(std::move(apiClient), std::move(requestBuilder), options)),
      coder_(std::make_shared<DefaultImageCoder>()) {}

RemoteImageBuilder RemoteImageBuilder::adding(std::vector<ImageProcessorPtr> processors) const {
    RemoteImageBuilder copy = *this;
    copy.processors_.insert(copy.processors_.end(), processors.begin(), processors.end());
    return copy;
}

RemoteImageBuilder RemoteImageBuilder::with(std::shared_ptr<const ImageCoder> coder) const {
    RemoteImageBuilder copy = *this;
    copy.coder_ = std::move(coder);
    return copy;
}

AsyncValue<UIImage> RemoteImageBuilder::image(const platform::URL& url, bool retryOnNetworkErrors) const {
    ImageRequest request = this->request(url);
    auto provider = imageProvider_;
    return AsyncValue<UIImage>(
        request,
        [provider, request, retryOnNetworkErrors] {
            return RetryTask::run<UIImage>(
                RetryTask::Strategy::defaultStrategy(),
                retryOnNetworkErrors ? networkDefaultRetryCondition() : RetryCondition::never(),
                [provider, request] { return provider->image(request); });
        },
        [provider, request] { return provider->cachedImage(request); });
}

}  // namespace mirevan
