#pragma once

#include <RemoteAssets/Executors.h>

#include <Networking/ApiClientProtocol.h>
#include <Networking/NetworkRequestOptions.h>

#include <functional>
#include <memory>

namespace mirevan {

// Fetches through the authenticated API: `requestBuilder` turns the address into the request, whose
// options become the executor's. Validation and errors are the API client's.
class PrivateExecutor final : public DownloadExecutor, public DataTaskExecutor {
public:
    using RequestBuilder =
        std::function<std::shared_ptr<const ApiRequest<EmptyResponse>>(const platform::URL&)>;

    PrivateExecutor(std::shared_ptr<ApiClientProtocol> apiClient, RequestBuilder requestBuilder,
                    NetworkRequestOptions options)
        : apiClient_(std::move(apiClient)), requestBuilder_(std::move(requestBuilder)), options_(options) {}

    platform::Task<void> download(platform::URL from, platform::URL to) const override;
    platform::Task<platform::Data> data(platform::URL url) const override;

private:
    std::shared_ptr<const ApiRequestBase> request(const platform::URL& url) const;

    std::shared_ptr<ApiClientProtocol> apiClient_;
    RequestBuilder requestBuilder_;
    NetworkRequestOptions options_;
};

}  // namespace mirevan
