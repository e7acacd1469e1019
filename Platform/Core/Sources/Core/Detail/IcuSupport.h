#pragma once

// ICU helpers shared by the calendar and the date formatter; included by .cpp files only.

#include <Core/Calendar.h>
#include <Core/Locale.h>
#include <Core/TimeZone.h>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>
#include <string_view>

namespace platform::icu_support {

inline icu::UnicodeString toUnicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

inline std::string toUTF8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

inline icu::Locale toIcu(const Locale& locale) {
    return icu::Locale::createCanonical(locale.identifier().c_str());
}

inline std::unique_ptr<icu::TimeZone> toIcu(const TimeZone& zone) {
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(toUnicode(zone.identifier())));
}

// A Gregorian calendar; the ISO 8601 one starts weeks on Monday and counts the first week of a
// year from the first week with four of its days in that year.
inline std::unique_ptr<icu::Calendar> makeCalendar(Calendar::Identifier identifier, const TimeZone& zone,
                                                   const Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(toIcu(zone).release(), toIcu(locale), status);
    if (identifier == Calendar::Identifier::iso8601) {
        calendar->setFirstDayOfWeek(UCAL_MONDAY);
        calendar->setMinimalDaysInFirstWeek(4);
    }
    calendar->setLenient(false);
    return calendar;
}

}  // namespace platform::icu_support
