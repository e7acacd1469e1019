#pragma once

#include <Networking/HttpBody.h>
#include <Networking/HttpHeaderKey.h>
#include <Networking/HttpMethod.h>
#include <Networking/NetworkRequestOptions.h>

#include <Core/URL.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace mirevan {

class RequestExecutor;

// One HTTP request as callers describe it; plugins work on copies.
struct HttpRequest {
    platform::URL url;
    HttpMethod method;
    HttpHeaders headers;
    std::map<std::string, std::string> queryParameters;
    // Absent: the client's 60 seconds.
    std::optional<double> timeout;
    HttpBodyPtr body;
    NetworkRequestOptions options;
    // When set, the client hands the request to it instead of the network.
    std::shared_ptr<RequestExecutor> stubExecutor;
};

}  // namespace mirevan
