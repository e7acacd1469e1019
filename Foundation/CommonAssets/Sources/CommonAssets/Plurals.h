#pragma once

#include <Core/Locale.h>

#include <string_view>

namespace mirevan {

class L10n;

// The plural categories a language's grammar tells apart; English has one and other, Arabic all six.
enum class PluralCategory { zero, one, two, few, many, other };

// The category of `count` in `locale`'s plural rules ("other" when the locale has no rules).
PluralCategory pluralCategory(double count, const platform::Locale& locale);
// The same in the language `l10n` reads: its locale, else its language folder's, else English.
PluralCategory pluralCategory(double count, const L10n& l10n);
// The same in the language of `L10n::current()`.
PluralCategory pluralCategory(double count);

// The category as the rules name it: "zero", "one", "two", "few", "many", "other".
std::string_view pluralCategoryName(PluralCategory category);

}  // namespace mirevan
