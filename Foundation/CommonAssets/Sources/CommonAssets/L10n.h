#pragma once

#include <CommonAssets/L10nAccessors.h>

#include <Core/Locale.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {
class Bundle;
}

namespace mirevan {

namespace l10n_detail {
class StringTable;
}

// The app's texts in one language: one accessor per key of the string list (`L10nAccessors`), read
// from the "Localizable" table of the assets bundle's language folder, with the English text as the
// default for a key the table lacks. Screens read `L10n::current()`; an instance a screen kept goes on
// reading its own language after `current` is replaced.
class L10n final : public L10nAccessors {
public:
    using TextTransform = std::function<std::string(std::string_view)>;

    // Without a locale, the language the device prefers among those the bundle has (else English).
    explicit L10n(std::optional<platform::Locale> locale);
    // The same over another bundle than the assets bundle.
    L10n(std::optional<platform::Locale> locale, const platform::Bundle& base);
    L10n(const L10n&) = delete;
    L10n& operator=(const L10n&) = delete;
    ~L10n();

    // The shared instance every screen reads: one without a locale until the app replaces it. A
    // replaced instance is kept for the run, so a screen may hold on to the one it read.
    static const L10n& current();
    static void setCurrent(std::shared_ptr<const L10n> l10n);
    // Makes an instance for `locale` current.
    static void update(std::optional<platform::Locale> locale);
    // English, formatted with the device's region: made once, with the `baseLocale()` of that moment.
    static std::shared_ptr<const L10n> baseLanguage();
    // "en_" and the device's region ("en_DE"), or "en" when the device's locale has none.
    static platform::Locale baseLocale();

    // Applied to a default text before it is used for a key the table lacks (a build for translators
    // sets one that marks such texts); none by default.
    static void setDefaultTextTransform(TextTransform transform);

    const std::optional<platform::Locale>& locale() const { return locale_; }

    // The text of `key` in `table` of this language, or `defaultText` (transformed; the key itself when
    // that is empty), with `arguments` put into it.
    std::string tr(std::string_view table, std::string_view key, std::span<const std::string> arguments,
                   std::string_view defaultText) const;

    // "Your", formatted with `text` where the language's text has a placeholder for it.
    std::string mainScreenYour(std::string_view text) const;
    using L10nAccessors::mainScreenYour;

    // The accessor at `keyIndex` of the string list with its arguments (what the accessors call).
    std::string text(std::size_t keyIndex, std::span<const std::string> arguments) const;

    // The language folder this instance reads ("…/ja.lproj"), or the bundle itself when it has none.
    const std::filesystem::path& languageFolder() const;

private:
    const l10n_detail::StringTable& localizable() const;
    std::string missing(std::string_view key, std::string_view defaultText,
                        std::span<const std::string> arguments) const;

    std::optional<platform::Locale> locale_;
    std::filesystem::path base_;
    mutable std::once_flag found_;
    mutable std::filesystem::path folder_;
    mutable std::shared_ptr<const l10n_detail::StringTable> localizable_;
};

// The text of `key` in the "Localizable" table of `bundle`, in the language the device prefers among
// those it has (else English); the key itself when no table has it. Not formatted.
std::string localizedString(const platform::Bundle& bundle, std::string_view key);

// A package with string tables of its own names its bundle; its texts are then `Strings::localized(key)`.
template <class Strings>
struct LocalizedStringsProvider {
    static std::string localized(std::string_view key) { return localizedString(Strings::bundle(), key); }
};

}  // namespace mirevan
