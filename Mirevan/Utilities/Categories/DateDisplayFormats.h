#pragma once

#include <Core/Date.h>
#include <Core/DateFormatter.h>
#include <Core/Locale.h>

#include <optional>
#include <string>

namespace mirevan {

// Dates written for people, in the locale's own order and separators. Without a locale, the user's
// current locale at the time of the call.

// "March 5": the full month name and the day.
std::string monthDayString(platform::Date date, std::optional<platform::Locale> locale = std::nullopt);
// "March": the full month name.
std::string monthString(platform::Date date, std::optional<platform::Locale> locale = std::nullopt);
// "2:07 PM": the hour (with the day-period marker where the locale uses one) and two-digit minutes.
std::string timeString(platform::Date date, std::optional<platform::Locale> locale = std::nullopt);
// "05 March 2024": the two-digit day, the full month name and the year.
std::string dayMonthYearString(platform::Date date, std::optional<platform::Locale> locale = std::nullopt);

// The date through the registered ISO 8601 date transformer; nothing when none is registered or it
// gives no text.
std::optional<std::string> iso8601String(platform::Date date);

// "2024_03_05_140709" in the device's calendar and time zone: the time stamp in recording file names.
const platform::DateFormatter& recordingFileNameFormatter();

}  // namespace mirevan
