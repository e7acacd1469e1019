#pragma once

#include <RemoteAssets/Executors.h>

#include <Networking/HttpClientProtocol.h>
#include <Networking/NetworkRequestOptions.h>

#include <memory>

namespace mirevan {

// Plain GETs over an HTTP client; statuses outside 200 to 399 throw StatusCodeError.
class PublicExecutor final : public DownloadExecutor, public DataTaskExecutor {
public:
    PublicExecutor(std::shared_ptr<HttpClientProtocol> httpClient, NetworkRequestOptions options)
        : httpClient_(std::move(httpClient)), options_(options) {}

    platform::Task<void> download(platform::URL from, platform::URL to) const override;
    platform::Task<platform::Data> data(platform::URL url) const override;

private:
    HttpRequest request(const platform::URL& url) const;

    std::shared_ptr<HttpClientProtocol> httpClient_;
    NetworkRequestOptions options_;
};

}  // namespace mirevan
