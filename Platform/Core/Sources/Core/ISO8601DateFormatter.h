#pragma once

#include <Core/Date.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Internet date-time text (RFC 3339): 2024-03-05T14:07:09Z, or with a numeric offset
// (+01:00 or +0100) when reading. Fractional seconds only when asked for.
class ISO8601DateFormatter {
public:
    bool withFractionalSeconds = false;
    // The offset written; reading honours whatever offset the text carries.
    int secondsFromGMT = 0;

    std::string string(Date date) const;
    std::optional<Date> date(std::string_view text) const;
};

// Calendar arithmetic on the proleptic Gregorian calendar (days since 1970-01-01).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day);
void civilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day);

}  // namespace platform
