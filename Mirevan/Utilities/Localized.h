#pragma once

#include <string>
#include <string_view>

namespace mirevan {

// The text of a localized-string key: the English table's until the app's string tables land; the
// key itself when the table has none.
std::string localized(std::string_view key);

}  // namespace mirevan
