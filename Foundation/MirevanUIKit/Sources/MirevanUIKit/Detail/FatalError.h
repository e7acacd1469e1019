#pragma once

#include <string_view>

namespace mirevan::uikit_detail {

// Logs the message as an error and stops the program: a programming error, never a user's.
[[noreturn]] void fatalError(std::string_view message);

}  // namespace mirevan::uikit_detail
