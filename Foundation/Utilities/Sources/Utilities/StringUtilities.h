#pragma once

#include <string>
#include <string_view>

namespace mirevan {

// Replaces every occurrence of `placeholder` (literal, case-sensitive) in `text`.
std::string replacingOccurrences(std::string_view text, std::string_view placeholder, std::string_view value);

// Replaces every "{botname}" in `text` by `name`.
std::string replacingBotName(std::string_view text, std::string_view name);

}  // namespace mirevan
