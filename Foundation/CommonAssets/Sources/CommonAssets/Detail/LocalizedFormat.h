#pragma once

#include <span>
#include <string>
#include <string_view>

namespace mirevan::l10n_detail {

// Puts `arguments` into a table text: "%@" takes the next argument, "%n$@" the n-th (from 1), "%%" is
// one per cent sign; everything else, other per-cent forms included, stays as written. A placeholder
// with no argument to take becomes nothing, so a translation never reads past what it was given.
std::string formatLocalized(std::string_view text, std::span<const std::string> arguments);

}  // namespace mirevan::l10n_detail
