#pragma once

#include <Core/Locale.h>

#include <string>
#include <string_view>

namespace platform {

// The locale's own date format for a set of fields given as a template ("MMMMd", "jmm"): the fields
// in the order and with the separators the locale uses (DateFormatter's dateFormat(fromTemplate:)).
std::string localizedDateFormat(std::string_view fieldTemplate, const Locale& locale);

}  // namespace platform
