#pragma once

#include <cstdint>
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
// An HTTP answer of the API client that failed validation with exactly this status code.
bool isHttpStatusCodeError(const std::exception& error, std::int64_t statusCode);

}  // namespace mirevan
