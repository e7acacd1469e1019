#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The characters each part of a URL may hold unencoded (RFC 3986, as URL components use them).
enum class URLCharacterSet {
    user,            // unreserved and sub-delimiters
    password,        // the same
    host,            // unreserved, sub-delimiters, ':', '[' and ']'
    path,            // unreserved, sub-delimiters but ';', ':', '@' and '/'
    query,           // unreserved, sub-delimiters, ':', '@', '/' and '?'
    fragment,        // the same as query
    queryItemName,   // query without '&' and '='
    queryItemValue,  // query without '&' ('+' stays as it is)
};

bool isAllowed(unsigned char c, URLCharacterSet set);

// Percent-encodes the UTF-8 bytes of `text` that `allowed` does not hold; '%' is always encoded.
std::string addingPercentEncoding(std::string_view text, URLCharacterSet allowed);

// Decodes every %XX escape. Empty when an escape is malformed or the result is not valid UTF-8.
std::optional<std::string> removingPercentEncoding(std::string_view text);

}  // namespace platform
