#pragma once

#include <Core/Data.h>
#include <Core/URL.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::net {

// One request for a URL session: URL, method, header fields, an in-memory body and a time-out.
// Header field names compare case-insensitively, as HTTP defines; the first spelling is kept.
struct URLRequest {
    enum class CachePolicy { useProtocolCachePolicy, reloadIgnoringLocalCacheData, returnCacheDataElseLoad };

    URL url;
    std::string httpMethod = "GET";
    std::vector<std::pair<std::string, std::string>> allHTTPHeaderFields;
    std::optional<Data> httpBody;
    // Seconds without progress after which the transfer fails with URLError::timedOut.
    double timeoutInterval = 60;
    CachePolicy cachePolicy = CachePolicy::useProtocolCachePolicy;

    explicit URLRequest(URL url, CachePolicy cachePolicy = CachePolicy::useProtocolCachePolicy,
                        double timeoutInterval = 60)
        : url(std::move(url)), timeoutInterval(timeoutInterval), cachePolicy(cachePolicy) {}

    std::optional<std::string> value(std::string_view field) const;
    // Replaces the field's value (or removes the field when `value` is absent). A value holding CR,
    // LF or NUL, or a name that is not an HTTP token, is refused: the request stays as it was.
    void setValue(std::optional<std::string> value, std::string_view field);
    // Appends to the field's value, comma-separated, or adds the field; refused like setValue.
    void addValue(std::string_view value, std::string_view field);
};

}  // namespace platform::net
