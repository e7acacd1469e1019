#pragma once

#include <Core/Locale.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Numbers as text of a locale, in the decimal style: grouping separators and the locale's decimal
// mark ("1,234.5" in en_US, "1.234,5" in de_DE), at most three fraction digits. One formatter is
// used from one thread at a time.
class NumberFormatter {
public:
    explicit NumberFormatter(Locale locale = Locale::current());
    ~NumberFormatter();
    NumberFormatter(const NumberFormatter&) = delete;
    NumberFormatter& operator=(const NumberFormatter&) = delete;

    const Locale& locale() const { return locale_; }

    std::string string(double number) const;
    // The number the whole text stands for, or none when it is not one in this locale.
    std::optional<double> number(std::string_view text) const;

private:
    struct Impl;
    Locale locale_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
