#pragma once

#include <Mirevan/Model/Entities/ChatPromptEnvironmentEnitity.h>
#include <Mirevan/Model/Entities/QZBaseEntity.h>

#include <ObjectStore/ObjectSchema.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace mirevan {

class QZMessageEntity;

// A stored chat.
class QZChatEntity : public platform::db::Model<QZChatEntity, QZBaseEntity> {
public:
    std::string id;
    platform::Date ownReadCursor;  // the start of 1970 when unset
    std::int64_t unreadCount = 0;
    std::optional<std::string> missionState;
    std::optional<std::string> missionId;
    std::optional<std::string> missionTitle;
    std::optional<std::string> promptId;
    platform::db::Link<ChatPromptEnvironmentEnitity> promptEnvironment;

    // The first stored chat (the chat with the personal bot) of the calling thread's default database.
    static std::shared_ptr<QZChatEntity> myChat();

    // The newest message of the chat by date and date order (a stored chat only).
    std::shared_ptr<QZMessageEntity> lastMessage() const;
    // Counts the messages dated after ownReadCursor and stores the count when it changed, then calls
    // unreadCountChanged. Inside a write transaction.
    void updateUnreadCountFromDatabase();
    // Turns every message of the chat with status 3 into 5. Inside a write transaction.
    void updateChatMessagesStatusFromDatabase();

    // Called after updateUnreadCountFromDatabase stored a new count (the badge of all chats follows it).
    static inline std::function<void()> unreadCountChanged;

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;
};

}  // namespace mirevan
