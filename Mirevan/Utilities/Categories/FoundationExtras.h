#pragma once

#include <Core/Date.h>
#include <Core/JSONValue.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace mirevan {

// The texts as a JSON list of strings: ["a", "b"]. Quotes, backslashes and control characters in an
// element are escaped, so an element can never end its string early or break the list.
std::string jsonListString(const std::vector<std::string>& elements);

// The deep merge of `other` over `base`: keys of both whose values are both objects merge
// recursively, any other value of `other` replaces the base's, keys only in `base` stay. A null or
// non-object `other` leaves `base` as it is.
platform::JSONValue dictionaryByAddingDictionary(const platform::JSONValue& base,
                                                 const platform::JSONValue& other);

// Every byte as two lower-case hexadecimal digits, no separators.
std::string hexString(std::span<const std::uint8_t> bytes);

// Whole calendar days from the day holding `since` to the day holding `date`; negative when `date`
// lies on an earlier day.
int daysSinceDate(platform::Date date, platform::Date since);

}  // namespace mirevan
