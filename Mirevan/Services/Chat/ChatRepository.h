#pragma once

#include <Mirevan/Services/Chat/ChatIdProviding.h>

#include <string>

namespace mirevan {

// Carries the id of the user's chat, fixed at creation, to the components that need it.
class ChatRepository final : public ChatIdProviding {
public:
    explicit ChatRepository(std::string chatId) : chatId_(std::move(chatId)) {}
    const std::string& chatId() const override { return chatId_; }

private:
    std::string chatId_;
};

}  // namespace mirevan
