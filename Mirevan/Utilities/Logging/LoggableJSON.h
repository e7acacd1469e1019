#pragma once

#include <Core/JSONValue.h>

#include <string>

namespace mirevan {

// `value` as one line of text for the log, with the values of secret keys ("auth_token", "password",
// "email", "birthday", "security_token") masked at any depth.
std::string loggableJSON(const platform::JSONValue& value);

}  // namespace mirevan
