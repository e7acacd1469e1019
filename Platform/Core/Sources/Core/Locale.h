#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A locale by identifier ("en_US_POSIX", "ja_JP"), as ICU reads it.
class Locale {
public:
    Locale() : identifier_("en_US_POSIX") {}
    explicit Locale(std::string identifier) : identifier_(std::move(identifier)) {}

    // The device's locale: the one set with setCurrent, else from LANG (en_US when unset).
    static Locale current();
    static void setCurrent(std::optional<Locale> locale);

    const std::string& identifier() const { return identifier_; }
    // "en" of "en_US"; empty when the identifier has none.
    std::string languageCode() const;
    std::optional<std::string> regionCode() const;

    friend bool operator==(const Locale&, const Locale&) = default;

private:
    std::string identifier_;
};

}  // namespace platform
