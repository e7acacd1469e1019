#pragma once

#include <Networking/ApiClientProtocol.h>
#include <Networking/HttpClientProtocol.h>
#include <Networking/HttpRequest.h>

#include <Runtime/Actor.h>

namespace mirevan {

// Turns API requests into HTTP requests against an environment, sends them through an HTTP
// client and validates the answers.
class ApiClient final : public ApiClientProtocol,
                        public platform::Actor,
                        public std::enable_shared_from_this<ApiClient> {
public:
    ApiClient(std::shared_ptr<const ApiEnvironment> env, std::shared_ptr<HttpClientProtocol> httpClient)
        : env_(std::move(env)), httpClient_(std::move(httpClient)) {}

    platform::Task<void> download(std::shared_ptr<const ApiRequestBase> request,
                                  platform::URL destination) override;
    platform::Task<platform::Data> data(std::shared_ptr<const ApiRequestBase> request) override;

    // Throws badURL when the environment's parts make no URL.
    HttpRequest makeHttpRequest(const ApiRequestBase& request) const;

    const std::shared_ptr<HttpClientProtocol>& httpClient() const { return httpClient_; }

private:
    std::shared_ptr<const ApiEnvironment> env_;
    std::shared_ptr<HttpClientProtocol> httpClient_;
};

}  // namespace mirevan
