#pragma once

#include <Networking/HttpClientPlugin.h>

#include <functional>

namespace mirevan {

// Applies one fixed change to every request.
class RequestModifier final : public HttpClientPlugin {
public:
    explicit RequestModifier(std::function<void(HttpRequest&)> modify) : modify_(std::move(modify)) {}
    platform::Task<HttpRequest> prepare(HttpRequest request) override {
        modify_(request);
        co_return request;
    }

private:
    std::function<void(HttpRequest&)> modify_;
};

}  // namespace mirevan
