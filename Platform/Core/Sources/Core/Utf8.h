#pragma once

#include <string>
#include <string_view>

namespace platform {

// Well-formed UTF-8 as Unicode defines it: no overlong forms, no surrogates (U+D800–U+DFFF), nothing
// above U+10FFFF and no sequence cut short.
bool isValidUTF8(std::string_view text);

// `bytes` with every byte that does not start a well-formed sequence replaced by U+FFFD, for showing
// text of unknown origin (logs, debugging output).
std::string utf8Lossy(std::string_view bytes);

}  // namespace platform
