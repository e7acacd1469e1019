#pragma once

#include <string_view>

namespace platform::net::detail {

// A field name is an HTTP token: no separators, spaces or control characters.
bool isValidHeaderName(std::string_view name);
// A field value must not hold CR, LF or NUL: any of them would end the field early and let the
// rest of the value pass as fields (or a body) of its own.
bool isValidHeaderValue(std::string_view value);

// Fields that carry the user's credentials: the standard ones and the app's token field.
bool isCredentialField(std::string_view name);
// Fields that identify the user or the device: the credentials and every extension ("X-") field,
// since the app's user id, device id and request hash travel in those.
bool isIdentityField(std::string_view name);

}  // namespace platform::net::detail
