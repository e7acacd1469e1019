#include <Mirevan/Model/Entities/QZChatEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>

#include <ObjectStore/DatabaseInstance.h>

namespace mirevan {

const platform::db::ObjectSchema& QZChatEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::of<QZChatEntity>(
        "QZChatEntity",
        {{"id", &QZChatEntity::id},
         {"ownReadCursor", &QZChatEntity::ownReadCursor},
         {"unreadCount", &QZChatEntity::unreadCount},
         {"missionState", &QZChatEntity::missionState},
         {"missionId", &QZChatEntity::missionId},
         {"missionTitle", &QZChatEntity::missionTitle},
         {"promptId", &QZChatEntity::promptId},
         {"promptEnvironment", &QZChatEntity::promptEnvironment}},
        "id");
    return schema;
}

const JSONKeyPathTable& QZChatEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("id", "id", &QZChatEntity::id),
        key("missionState", "mission_state.state", &QZChatEntity::missionState),
        key("missionId", "mission_state.mission_id", &QZChatEntity::missionId),
        key("missionTitle", "mission_state.mission_title", &QZChatEntity::missionTitle),
        key("promptId", "prompt_id", &QZChatEntity::promptId),
    };
    return table;
}

std::shared_ptr<QZChatEntity> QZChatEntity::myChat() {
    return platform::db::DatabaseInstance::defaultInstance()->objects<QZChatEntity>().first();
}

std::shared_ptr<QZMessageEntity> QZChatEntity::lastMessage() const {
    if (!isManaged()) return nullptr;
    return database()
        ->objects<QZMessageEntity>()
        .where("parentChat.id = %@", id)
        .sorted({{"date", false}, {"dateOrder", false}})
        .first();
}

void QZChatEntity::updateUnreadCountFromDatabase() {
    const auto count = static_cast<std::int64_t>(
        database()
            ->objects<QZMessageEntity>()
            .where("parentChat.id = %@ AND date > %@", id, ownReadCursor.timeIntervalSince1970())
            .count());
    if (count == unreadCount) return;
    unreadCount = count;
    if (auto stored = database()->object<QZChatEntity>(id)) {
        stored->unreadCount = count;
        database()->add(stored, platform::db::UpdatePolicy::update);
    }
    if (unreadCountChanged) unreadCountChanged();
}

void QZChatEntity::updateChatMessagesStatusFromDatabase() {
    for (const auto& message : database()
                                   ->objects<QZMessageEntity>()
                                   .where("parentChat.id = %@ AND status = %@", id, 3)
                                   .toVector()) {
        message->status = 5;
        database()->add(message, platform::db::UpdatePolicy::update);
    }
}

}  // namespace mirevan
