#pragma once

#include <Networking/HttpRequest.h>
#include <Networking/HttpResult.h>

#include <Net/URLRequest.h>
#include <Runtime/Task.h>

namespace mirevan {

// Takes part in every exchange of the client it is installed in: rewrites the request, observes
// the finished platform request and reworks the outcome. The defaults change nothing.
class HttpClientPlugin {
public:
    virtual ~HttpClientPlugin() = default;
    virtual platform::Task<HttpRequest> prepare(HttpRequest request) { co_return request; }
    virtual void willSend(const platform::net::URLRequest&) {}
    virtual platform::Task<HttpResult> process(HttpRequest, HttpResult result) { co_return result; }
};

using HttpClientPluginPtr = std::shared_ptr<HttpClientPlugin>;

}  // namespace mirevan
