#pragma once

#include <Core/URL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

// The head of an HTTP answer. Fields that came more than once are joined with ", ".
struct HTTPURLResponse {
    URL url;
    std::int64_t statusCode = 0;
    std::map<std::string, std::string> allHeaderFields;
    // e.g. "HTTP/1.1", "HTTP/2"
    std::string httpVersion;

    // Case-insensitive lookup.
    std::optional<std::string> value(std::string_view field) const;
    // From "Content-Length", or -1 when unknown.
    std::int64_t expectedContentLength() const;
};

}  // namespace platform::net
