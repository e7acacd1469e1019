#pragma once

#include <string>
#include <utility>

namespace mirevan {

// The method token as sent on the wire; compared case-sensitively.
struct HttpMethod {
    std::string rawValue;

    explicit HttpMethod(std::string raw) : rawValue(std::move(raw)) {}

    static const HttpMethod& get();
    static const HttpMethod& post();
    static const HttpMethod& put();
    static const HttpMethod& del();
    static const HttpMethod& patch();

    friend bool operator==(const HttpMethod&, const HttpMethod&) = default;
};

}  // namespace mirevan
