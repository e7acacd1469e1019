#pragma once

#include <Core/JSONValue.h>

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The deepest nesting of arrays and objects accepted from a JSON text. Anything deeper is refused
// while parsing, so no later recursive walk of a parsed tree can run out of stack.
inline constexpr int kMaximumJSONDepth = 512;

// Parses `text` into a tree. Throws DecodingError (data corrupted) for text that is not valid JSON or
// that nests arrays and objects deeper than kMaximumJSONDepth.
JSONValue parseJSON(std::string_view text);

// Decides whether the member `key` of an object is written as "***" instead of its value.
using JSONMaskPredicate = std::function<bool(std::string_view key, const JSONValue& member)>;

// `value` as compact JSON text (invalid UTF-8 replaced), written without recursion so a tree of any
// depth serializes. Members for which `masked` answers true are written as "***".
std::string serializeJSON(const JSONValue& value, const JSONMaskPredicate& masked = {});

}  // namespace platform
