#pragma once

#include <Logger/Logger.h>

#include <exception>

namespace mirevan {

// Logs a failed network operation at level error, unless the failure is a connection problem
// (offline, timed out, host unreachable, cancelled), which is expected and not worth an entry.
void LogServerError(const std::exception& error, LogLocation location = LogLocation::current());

}  // namespace mirevan
