#pragma once

#include <Core/Date.h>
#include <Core/DateFormatter.h>
#include <Core/TimeZone.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace mirevan {

// A time of day as the backend writes it ("09:05:07+05:30"), with the calendar day it applies to.
struct TimeOfDayComponents {
    std::optional<int> year = std::nullopt;
    std::optional<int> month = std::nullopt;
    std::optional<int> day = std::nullopt;
    std::optional<int> hour = std::nullopt;
    std::optional<int> minute = std::nullopt;
    std::optional<int> second = std::nullopt;
    std::optional<platform::TimeZone> timeZone = std::nullopt;
};

// Dates and ISO 8601 times of day to and from the texts the backend uses for reminders, stored
// times and birthdays.
class QZStringsFormatting {
public:
    // The shared "yyyy-MM-dd" formatter. It is fixed to en_US_POSIX and the Gregorian calendar: a
    // device set to another calendar or numbering system would otherwise write dates the backend
    // cannot read.
    static const platform::DateFormatter& dateFormatter();

    static std::string localTime8601FromDate(platform::Date date);
    static std::string time8601FromDate(platform::Date date);
    static std::string stringPureDate8601FromDate(platform::Date date);
    static std::string time8601FromComponents(const TimeOfDayComponents& components);
    // Today's date at the parsed time; nothing when the components name no date.
    static std::optional<platform::Date> dateFrom8601TimeString(std::string_view text);
    static TimeOfDayComponents componentsFrom8601TimeString(std::string_view text);
};

}  // namespace mirevan
