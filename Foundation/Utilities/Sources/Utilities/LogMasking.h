#pragma once

#include <Core/JSONValue.h>

#include <string>
#include <string_view>

namespace mirevan {

// The one rule for what the log never holds, used by every path that writes server or user data
// to it. A key is secret when it contains, in any letter case, "password", "token", "secret",
// "email", "birthday" or "phone", or is "dob". Under a secret key the whole value is masked as "***", objects
// and arrays included; a null stays null (it tells nothing).
bool isSecretLogKey(std::string_view key);

// `value` as one line of JSON with secret members masked at any depth. Written without recursion,
// so a value of any depth logs safely.
std::string loggableJSON(const platform::JSONValue& value);

// A request or answer body for the log: a JSON object or array with its secret members masked;
// any other body (form fields, multipart parts, text, bytes, a bare JSON value) is masked whole,
// only its size shown. An empty body stays empty.
std::string loggableBody(std::string_view body);

// A URL for the log with the value of every query item masked ("?a=***&b=***"); the fragment goes.
std::string loggableURL(std::string_view url);

}  // namespace mirevan
