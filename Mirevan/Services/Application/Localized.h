#pragma once

#include <string>
#include <string_view>

namespace mirevan {

// The text of a localized-string key ("app_needs_update_alert"): the assets' string list, through the
// accessor the key names; the English table when the language has no text of its own.
std::string localized(std::string_view key);

}  // namespace mirevan
