#pragma once

#include <string>

namespace mirevan {

// Who knows the id of the user's own chat.
class ChatIdProviding {
public:
    virtual ~ChatIdProviding() = default;
    virtual const std::string& chatId() const = 0;
};

}  // namespace mirevan
