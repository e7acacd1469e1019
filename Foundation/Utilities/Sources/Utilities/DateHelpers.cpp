#include <Utilities/DateHelpers.h>

#include <Core/DateFormatter.h>
#include <Core/Locale.h>

namespace mirevan {

int numberOfYears(const platform::Calendar& calendar, platform::Date from, platform::Date to) {
    const auto difference = calendar.dateComponents({platform::Calendar::Component::year}, from, to);
    return difference.year.value_or(0);
}

std::string yearMonthDayString(platform::Date date) {
    static const auto formatter =
        platform::DateFormatter::make("yyyy-MM-dd", platform::Locale("en_US_POSIX"));
    return formatter->string(date);
}

}  // namespace mirevan
