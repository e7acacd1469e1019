#pragma once

#include <string>
#include <string_view>

namespace mirevan {

// Replaces every occurrence of `placeholder` (literal, case-sensitive) in `text`.
std::string replacingOccurrences(std::string_view text, std::string_view placeholder, std::string_view value);

// The lower-case hexadecimal MD5 digest of the text's UTF-8 bytes.
std::string md5Hex(std::string_view text);

// Replaces every "{botname}" in `text` by `name`.
std::string replacingBotName(std::string_view text, std::string_view name);

}  // namespace mirevan
