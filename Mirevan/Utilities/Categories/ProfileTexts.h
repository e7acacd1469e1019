#pragma once

#include <Core/Date.h>

#include <optional>
#include <string>
#include <string_view>

namespace mirevan {

enum class AgeVerdict { adult = 1, tooYoungOrUnknown = 2, child = 3 };

// 13 or more whole calendar years up to now: adult; 7 to 12: child; younger, no date, or the zero
// date (an unset birthday): unknown.
AgeVerdict verifyAgeWithDate(std::optional<platform::Date> birthDate);

// The companion's name as a tag: "my bot name" gives "@myBotName". Each character after a blank
// is upper-cased (ASCII letters), then only letters, digits and "_" stay.
std::string botTagFromName(std::string_view name);

}  // namespace mirevan
