#pragma once

#include <Networking/ApiClientProtocol.h>

#include <concepts>
#include <memory>

namespace mirevan {

// Marks the requests that may be sent before a login.
struct UnauthorizedApi {};

// The pre-login client: accepts only requests marked UnauthorizedApi.
class UnauthorizedApiClientProtocol {
public:
    explicit UnauthorizedApiClientProtocol(std::shared_ptr<ApiClientProtocol> client)
        : client_(std::move(client)) {}

    template <class Req>
    requires std::derived_from<Req, UnauthorizedApi> platform::Task<typename Req::Response> send(
        Req request) {
        return client_->send(std::move(request));
    }

private:
    std::shared_ptr<ApiClientProtocol> client_;
};

}  // namespace mirevan
