#pragma once

#include <Core/Date.h>
#include <Core/Locale.h>
#include <Core/TimeZone.h>

#include <initializer_list>
#include <optional>

namespace platform {

struct DateComponents {
    std::optional<int> era = std::nullopt;
    std::optional<int> year = std::nullopt;
    std::optional<int> month = std::nullopt;
    std::optional<int> day = std::nullopt;
    std::optional<int> hour = std::nullopt;
    std::optional<int> minute = std::nullopt;
    std::optional<int> second = std::nullopt;
    std::optional<int> nanosecond = std::nullopt;
    std::optional<int> weekday = std::nullopt;  // 1 = Sunday … 7 = Saturday
    std::optional<int> weekOfYear = std::nullopt;
    std::optional<int> yearForWeekOfYear = std::nullopt;

    friend bool operator==(const DateComponents&, const DateComponents&) = default;
};

// Calendar arithmetic over ICU: components of a date in a time zone, differences, day steps.
class Calendar {
public:
    enum class Identifier { gregorian, iso8601 };
    enum class Component {
        era,
        year,
        month,
        day,
        hour,
        minute,
        second,
        nanosecond,
        weekday,
        weekOfYear,
        yearForWeekOfYear
    };

    explicit Calendar(Identifier identifier = Identifier::gregorian);
    // A Gregorian calendar in the device's time zone and locale, made anew on every call.
    static Calendar current() { return Calendar(Identifier::gregorian); }
    static Calendar gregorian() { return Calendar(Identifier::gregorian); }

    Identifier identifier() const { return identifier_; }
    const TimeZone& timeZone() const { return timeZone_; }
    void setTimeZone(TimeZone zone) { timeZone_ = std::move(zone); }
    const Locale& locale() const { return locale_; }
    void setLocale(Locale locale) { locale_ = std::move(locale); }

    int component(Component component, Date date) const;
    DateComponents dateComponents(std::initializer_list<Component> components, Date date) const;
    // The difference from `start` to `end`, largest component first, each truncated toward zero.
    DateComponents dateComponents(std::initializer_list<Component> components, Date start, Date end) const;
    // Absent when the components name no valid date.
    std::optional<Date> date(const DateComponents& components) const;
    std::optional<Date> date(Component component, int value, Date to) const;

    Date startOfDay(Date date) const;
    bool isDate(Date date, Date inSameDayAs) const;
    bool isDateInToday(Date date) const;

private:
    Identifier identifier_;
    TimeZone timeZone_;
    Locale locale_;
};

}  // namespace platform
