#pragma once

#include <Core/DateFormatter.h>

#include <memory>

namespace mirevan {

// The server's date format, "yyyy-MM-dd'T'HH:mm:ss.SSS'Z'" with the ISO 8601 calendar and the
// POSIX locale. The trailing Z means UTC, so dates are read and written in UTC whatever the
// device's time zone.
const std::shared_ptr<const platform::DateFormatter>& serverDateFormatter();

}  // namespace mirevan
