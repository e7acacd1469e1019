#pragma once

#include <string_view>

namespace mirevan::common_assets_detail {

// Logs the message, writes it to standard error and stops the program.
[[noreturn]] void fatalError(std::string_view message);

}  // namespace mirevan::common_assets_detail
