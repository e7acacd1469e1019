#pragma once

#include <Core/DateCodingStrategy.h>

namespace mirevan {

// The entity adapter's date rule for records mapped with the coding layer: ISO 8601 text with or without
// fractional seconds, or seconds since 1970, within the years 1 to 9999; anything else is a decoding
// error at the date's key.
platform::DateDecodingStrategy entityDateDecodingStrategy();
// Dates written as the entity adapter writes them: ISO 8601 text, with milliseconds only when the date
// has a fraction of a second.
platform::DateEncodingStrategy entityDateEncodingStrategy();

}  // namespace mirevan
