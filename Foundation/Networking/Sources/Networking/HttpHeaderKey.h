#pragma once

#include <map>
#include <string>
#include <utility>

namespace mirevan {

// A header field name exactly as written; two names differing in letter case are two keys.
struct HttpHeaderKey {
    std::string rawValue;

    HttpHeaderKey(std::string raw) : rawValue(std::move(raw)) {}
    HttpHeaderKey(const char* raw) : rawValue(raw) {}

    static const HttpHeaderKey& contentType();
    static const HttpHeaderKey& accept();
    static const HttpHeaderKey& authorization();
    static const HttpHeaderKey& userAgent();

    const std::string& description() const { return rawValue; }

    friend auto operator<=>(const HttpHeaderKey&, const HttpHeaderKey&) = default;
};

using HttpHeaders = std::map<HttpHeaderKey, std::string>;

}  // namespace mirevan
