#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatView/ChatItems.h>

#include <Core/UserDefaults.h>
#include <KeyValueStorage/PersonalDefaultsStorage.h>

#include <string>

namespace mirevan::ChatListTesting {

inline Chat::DialogMessage::Model message(std::string serverId, Chat::DialogMessage::Model::Author author,
                                          std::string text, double date = 1'700'000'000) {
    Chat::DialogMessage::Model model;
    model.id = "client-" + serverId;
    model.serverId = std::move(serverId);
    model.author = author;
    Chat::DialogMessage::TextContentModel content;
    content.attributedText.string = std::move(text);
    model.content = content;
    model.date = platform::Date(date);
    return model;
}

inline Chat::DialogMessage::Model bot(std::string serverId, double date = 1'700'000'000) {
    return message(std::move(serverId), Chat::DialogMessage::Model::Author::bot, "hi", date);
}
inline Chat::DialogMessage::Model user(std::string serverId, double date = 1'700'000'000) {
    return message(std::move(serverId), Chat::DialogMessage::Model::Author::user, "hello", date);
}
inline Chat::ServiceMessage::Model service(std::string id, double date = 1'700'000'000) {
    return {std::move(id), "You are friends now", platform::Date(date)};
}

// A user who never switched the avatar: nothing stored in the personal settings. Construct it before
// anything that reads them.
struct FreshPersonalDefaults {
    FreshPersonalDefaults() {
        platform::UserDefaults::removePersistentDomain(PersonalDefaultsStorage::suiteName);
    }
};

}  // namespace mirevan::ChatListTesting
