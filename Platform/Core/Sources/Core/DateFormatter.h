#pragma once

#include <Core/Calendar.h>
#include <Core/Date.h>
#include <Core/Locale.h>
#include <Core/TimeZone.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Dates to text and back by an ICU pattern ("yyyy-MM-dd'T'HH:mm:ss.SSSZ") or by styles, in a
// locale, calendar and time zone. Reading is strict: the whole text must match the pattern.
// Safe to use from several threads once configured.
class DateFormatter {
public:
    enum class Style { none, shortStyle, medium, longStyle, full };

    DateFormatter();
    DateFormatter(const DateFormatter& other);
    DateFormatter& operator=(const DateFormatter& other);
    ~DateFormatter();

    // A shared, ready-made formatter for a fixed pattern.
    static std::shared_ptr<const DateFormatter> make(
        std::string_view pattern, Locale locale = Locale("en_US_POSIX"),
        Calendar::Identifier calendar = Calendar::Identifier::gregorian,
        std::optional<TimeZone> timeZone = std::nullopt);

    const std::string& dateFormat() const;
    void setDateFormat(std::string_view pattern);
    void setDateStyle(Style style);
    void setTimeStyle(Style style);
    void setLocale(Locale locale);
    void setCalendar(Calendar::Identifier calendar);
    // Without a time zone of its own the formatter uses the device's current one at each use.
    void setTimeZone(std::optional<TimeZone> timeZone);

    std::string string(Date date) const;
    std::optional<Date> date(std::string_view text) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
