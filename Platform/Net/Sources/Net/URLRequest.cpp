#include "Net/URLRequest.h"

#include "Net/HTTPURLResponse.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace platform::net {
namespace {

bool sameField(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

std::optional<std::string> URLRequest::value(std::string_view field) const {
    for (const auto& [name, value] : allHTTPHeaderFields) {
        if (sameField(name, field)) return value;
    }
    return std::nullopt;
}

void URLRequest::setValue(std::optional<std::string> value, std::string_view field) {
    auto found = std::find_if(allHTTPHeaderFields.begin(), allHTTPHeaderFields.end(),
                              [&](const auto& entry) { return sameField(entry.first, field); });
    if (!value) {
        if (found != allHTTPHeaderFields.end()) allHTTPHeaderFields.erase(found);
    } else if (found != allHTTPHeaderFields.end()) {
        found->second = std::move(*value);
    } else {
        allHTTPHeaderFields.emplace_back(std::string(field), std::move(*value));
    }
}

void URLRequest::addValue(std::string_view value, std::string_view field) {
    auto found = std::find_if(allHTTPHeaderFields.begin(), allHTTPHeaderFields.end(),
                              [&](const auto& entry) { return sameField(entry.first, field); });
    if (found != allHTTPHeaderFields.end()) {
        found->second.append(",").append(value);
    } else {
        allHTTPHeaderFields.emplace_back(std::string(field), std::string(value));
    }
}

std::optional<std::string> HTTPURLResponse::value(std::string_view field) const {
    for (const auto& [name, value] : allHeaderFields) {
        if (sameField(name, field)) return value;
    }
    return std::nullopt;
}

std::int64_t HTTPURLResponse::expectedContentLength() const {
    const auto length = value("Content-Length");
    std::int64_t result = -1;
    if (!length ||
        std::from_chars(length->data(), length->data() + length->size(), result).ec != std::errc{}) {
        return -1;
    }
    return result;
}

}  // namespace platform::net
