#pragma once

#include <Core/Calendar.h>
#include <Core/Date.h>

#include <string>

namespace mirevan {

// Whole years from `from` to `to` in `calendar` (truncated toward zero, negative when `to` is
// earlier); 0 when the calendar gives no year component.
int numberOfYears(const platform::Calendar& calendar, platform::Date from, platform::Date to);

// "yyyy-MM-dd" in the device's current time zone, by one shared formatter.
std::string yearMonthDayString(platform::Date date);

}  // namespace mirevan
