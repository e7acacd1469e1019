#pragma once

#include <Runtime/Error.h>

#include <map>
#include <optional>
#include <string>

namespace mirevan {

// The credential fields a form shows.
enum class UserCredsType { password, name, email };

// A failure that belongs under form fields: the text to show under each.
class UserCredsError : public platform::Error {
public:
    UserCredsError(std::optional<std::string> technicalMessage,
                   std::map<UserCredsType, std::string> reasonByType)
        : platform::Error(technicalMessage.value_or("The credentials were refused")),
          technicalMessage(std::move(technicalMessage)),
          reasonByType(std::move(reasonByType)) {}

    std::optional<std::string> technicalMessage;
    std::map<UserCredsType, std::string> reasonByType;
};

}  // namespace mirevan
