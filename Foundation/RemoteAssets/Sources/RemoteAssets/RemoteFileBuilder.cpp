#include <RemoteAssets/RemoteFileBuilder.h>

#include <RemoteAssets/PublicExecutor.h>

#include <Networking/NetworkRetryConditions.h>
#include <Utilities/RetryTask.h>

namespace mirevan {

RemoteFileBuilder::RemoteFileBuilder(std::shared_ptr<RemoteFileProviding> fileProvider,
                                     std::shared_ptr<HttpClientProtocol> httpClient,
                                     NetworkRequestOptions options)
    : fileProvider_(std::move(fileProvider)),
      executor_(std::make_shared<PublicExecutor>(std::move(httpClient), options)) {}

RemoteFileBuilder::RemoteFileBuilder(std::shared_ptr<RemoteFileProviding> fileProvider,
                                     std::shared_ptr<ApiClientProtocol> apiClient,
                                     PrivateExecutor::RequestBuilder requestBuilder,
                                     NetworkRequestOptions options)
    : fileProvider_(std::move(fileProvider)),
      executor_(std::make_shared<PrivateExecutor>(std::move(apiClient), std::move(requestBuilder), options)) {
}

RemoteFileBuilder RemoteFileBuilder::adding(std::vector<FileProcessorPtr> processors) const {
    RemoteFileBuilder copy = *this;
    copy.processors_.insert(copy.processors_.end(), processors.begin(), processors.end());
    return copy;
}

AsyncValue<platform::URL> RemoteFileBuilder::file(const platform::URL& url, bool retryOnNetworkErrors) const {
    FileRequest request = this->request(url);
    auto provider = fileProvider_;
    return AsyncValue<platform::URL>(request, [provider, request, retryOnNetworkErrors] {
        return RetryTask::run<platform::URL>(
            RetryTask::Strategy::defaultStrategy(),
            retryOnNetworkErrors ? networkDefaultRetryCondition() : RetryCondition::never(),
            [provider, request] { return provider->file(request); });
    });
}

}  // namespace mirevan
