#pragma once

#include <Networking/HttpRequest.h>
#include <Networking/HttpResponse.h>

#include <Runtime/Task.h>

namespace mirevan {

class HttpClientProtocol {
public:
    virtual ~HttpClientProtocol() = default;
    virtual platform::Task<HttpResponse> send(HttpRequest request) = 0;
    // Stores the body at `destination`; the response's data is empty.
    virtual platform::Task<HttpResponse> download(HttpRequest request, platform::URL destination) = 0;
};

}  // namespace mirevan
