#include "Net/URLRequest.h"

#include "Net/Detail/HeaderFields.h"
#include "Net/HTTPURLResponse.h"

#include <Runtime/Diagnostics.h>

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

bool acceptable(std::string_view field, std::string_view value) {
    if (detail::isValidHeaderName(field) && detail::isValidHeaderValue(value)) return true;
    // The name is quoted only when it is sound: a bad one could break the log line just the same.
    const std::string name =
        detail::isValidHeaderName(field) ? "\"" + std::string(field) + "\"" : "with a bad name";
    reportDiagnostic(DiagnosticLevel::warning,
                     "URLRequest: refused a header field " + name +
                         " (a value holding CR, LF or NUL, or a name that is not a token)");
    return false;
}

}  // namespace

namespace detail {

bool isValidHeaderName(std::string_view name) {
    if (name.empty()) return false;
    constexpr std::string_view separators = "()<>@,;:\\\"/[]?={} \t";
    return std::all_of(name.begin(), name.end(), [&](unsigned char c) {
        return c > 32 && c < 127 && separators.find(static_cast<char>(c)) == std::string_view::npos;
    });
}

bool isValidHeaderValue(std::string_view value) {
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool isCredentialField(std::string_view name) {
    return sameField(name, "Authorization") || sameField(name, "Proxy-Authorization") ||
           sameField(name, "Cookie") || sameField(name, "X-Auth-Token");
}

bool isIdentityField(std::string_view name) {
    return isCredentialField(name) || (name.size() > 2 && sameField(name.substr(0, 2), "X-"));
}

}  // namespace detail

std::optional<std::string> URLRequest::value(std::string_view field) const {
    for (const auto& [name, value] : allHTTPHeaderFields) {
        if (sameField(name, field)) return value;
    }
    return std::nullopt;
}

void URLRequest::setValue(std::optional<std::string> value, std::string_view field) {
    if (value && !acceptable(field, *value)) return;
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
    if (!acceptable(field, value)) return;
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
