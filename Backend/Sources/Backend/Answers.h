#pragma once

#include "Backend/Request.h"
#include "Backend/Response.h"

#include <optional>
#include <string>

// What the API handlers answer with, in one place so every handler file writes errors of one shape
// and reads a query the same way.
namespace mirevan::backend {

// The "error_code" of an error answer or an error frame.
inline constexpr int kUnauthorized = 1;
inline constexpr int kRejected = 2;
inline constexpr int kBadRequest = 3;
inline constexpr int kDuplicate = 11000;

// {"error_code": code, "error_message": message} as a JSON answer of `status`.
Response apiError(int status, int code, const std::string& message);

// A 400 answer with kBadRequest.
Response badRequest(const std::string& message);

// The text of a query or form item: "%XX" escapes decoded and '+' read as a space; a malformed escape
// is kept as it stands.
std::string percentDecoded(const std::string& text);

// The decoded value of the query item `name` (names are compared decoded); "" for an item without
// '=', nothing when the query has no such item.
std::optional<std::string> queryItem(const Request& request, const std::string& name);

// A server date, UTC to the millisecond: "yyyy-MM-ddTHH:mm:ss.SSSZ".
std::string serverDate(double secondsSince1970);

}  // namespace mirevan::backend
