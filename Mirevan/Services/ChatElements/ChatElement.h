#pragma once

#include <Core/Date.h>
#include <Core/JSONValue.h>
#include <string>

namespace mirevan::ChatElementsService {

// A chat item just added to the user's saved chat items, as the socket event
// "save_chat_item_success" carries it.
struct ChatElement {
    std::string id;
    std::string chatId;
    std::string type;  // the kind of saved item
    std::string name;
    platform::Date timestamp;

    template <class Coder>
    void coding(Coder& c) {
        c("id", id);
        c("chat_id", chatId);
        c("type", type);
        c("name", name);
        c("timestamp", timestamp);
    }

    // Decodes the event's payload; the timestamp has milliseconds and a numeric zone offset
    // ("2026-01-01T10:00:00.250+0200"). Throws the decoder's error.
    static ChatElement decode(const platform::JSONValue& json);

    friend bool operator==(const ChatElement&, const ChatElement&) = default;
};

}  // namespace mirevan::ChatElementsService
