#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace mirevan::backend {

// Parses what a client sent: a discarded value for text that is not JSON or that nests arrays and
// objects deeper than `maximumDepth`, so no later walk of the tree can run out of stack.
inline nlohmann::json parseUntrusted(std::string_view text, int maximumDepth = 64) {
    using nlohmann::json;
    int depth = 0;
    bool tooDeep = false;
    json parsed = json::parse(
        text,
        [&](int, json::parse_event_t event, json&) {
            if (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start)
                tooDeep = tooDeep || ++depth > maximumDepth;
            if (event == json::parse_event_t::object_end || event == json::parse_event_t::array_end) --depth;
            return !tooDeep;
        },
        false);
    return tooDeep ? json(json::value_t::discarded) : parsed;
}

}  // namespace mirevan::backend
