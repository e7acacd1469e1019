#pragma once

#include <Core/ErrorObject.h>

#include <curl/curl.h>

#include <string>

namespace platform::net::detail {

// The URL-loading error for a failed transfer. `pathSatisfied` tells a host that cannot be reached
// because the device is offline (URLError::notConnectedToInternet) from one that is down.
ErrorObject urlErrorForCurl(CURLcode code, const std::string& url, const std::string& detail,
                            bool pathSatisfied);

ErrorObject urlError(std::int64_t code, const std::string& url, const std::string& description);

}  // namespace platform::net::detail
