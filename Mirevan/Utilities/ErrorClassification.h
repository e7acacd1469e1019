#pragma once

#include <exception>

namespace mirevan {

// A connection problem: offline, timed out, connection lost, host not reachable or not found,
// data not allowed, or cancelled (URL-loading domain); network down or unreachable, socket not
// connected, timed out or host unreachable (POSIX domain).
bool isNetworkConnectionError(const std::exception& error);
// A cancelled URL request.
bool isUrlCancellationError(const std::exception& error);
// The server's error body carried error code 6.
bool hasServerErrorCode6(const std::exception& error);

}  // namespace mirevan
