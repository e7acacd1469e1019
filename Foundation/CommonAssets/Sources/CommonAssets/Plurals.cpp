#include <CommonAssets/Plurals.h>

#include <CommonAssets/L10n.h>

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>

namespace mirevan {

namespace {

PluralCategory categoryFromKeyword(const std::string& keyword) {
    static constexpr PluralCategory all[] = {PluralCategory::zero, PluralCategory::one,
                                             PluralCategory::two,  PluralCategory::few,
                                             PluralCategory::many, PluralCategory::other};
    for (const auto category : all) {
        if (pluralCategoryName(category) == keyword) return category;
    }
    return PluralCategory::other;
}

// Rules are loaded from ICU's data; each thread keeps the last locale's, since a screen asks for one
// language many times in a row.
const icu::PluralRules* rulesFor(const std::string& identifier) {
    thread_local std::string cachedIdentifier;
    thread_local std::unique_ptr<icu::PluralRules> cachedRules;
    if (!cachedRules || cachedIdentifier != identifier) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::PluralRules> rules(
            icu::PluralRules::forLocale(icu::Locale::createCanonical(identifier.c_str()), status));
        if (U_FAILURE(status)) rules.reset();
        cachedRules = std::move(rules);
        cachedIdentifier = identifier;
    }
    return cachedRules.get();
}

}  // namespace

std::string_view pluralCategoryName(PluralCategory category) {
    switch (category) {
        case PluralCategory::zero:
            return "zero";
        case PluralCategory::one:
            return "one";
        case PluralCategory::two:
            return "two";
        case PluralCategory::few:
            return "few";
        case PluralCategory::many:
            return "many";
        case PluralCategory::other:
            return "other";
    }
    return "other";
}

PluralCategory pluralCategory(double count, const platform::Locale& locale) {
    const auto* rules = rulesFor(locale.identifier());
    if (!rules) return PluralCategory::other;
    std::string keyword;
    rules->select(count).toUTF8String(keyword);
    return categoryFromKeyword(keyword);
}

PluralCategory pluralCategory(double count, const L10n& l10n) {
    if (l10n.locale()) return pluralCategory(count, *l10n.locale());
    const auto& folder = l10n.languageFolder();
    std::string language = "en";
    if (folder.extension() == ".lproj") language = folder.stem().string();
    return pluralCategory(count, platform::Locale(language));
}

PluralCategory pluralCategory(double count) {
    return pluralCategory(count, L10n::current());
}

}  // namespace mirevan
