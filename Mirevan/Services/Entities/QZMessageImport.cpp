#include <Mirevan/Services/Entities/QZMessageImport.h>

#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Model/Entities/QZMessageReactionEntity.h>
#include <Mirevan/Model/Entities/QZUserProfileEntity.h>

#include <Core/ErrorObject.h>
#include <ObjectStore/DatabaseInstance.h>

namespace mirevan {
namespace {

namespace db = platform::db;

bool hasText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

// A select widget (single or multiple) must offer something to select.
void checkWidget(const QZMessageEntity& message) {
    const auto widget = message.widget.get();
    if (widget && (widget->type == 1 || widget->type == 2) && widget->items.empty())
        throw platform::ErrorObject(
            "widget validity", 1,
            {{std::string(platform::kLocalizedDescriptionKey), "Malformed select widget"}});
}

void prepare(db::DatabaseInstance& database, QZMessageEntity& message,
             const std::optional<std::string>& userId) {
    checkWidget(message);
    if (message.clientID.empty()) message.clientID = QZMessageEntity::generateClientId();
    if (message.authorship == QZMessageEntity::authorshipUnset && (message.authorID || message.nature))
        message.authorship = QZMessageEntity::authorshipFor(message.authorID, message.nature, userId);
    const bool fromOthers = message.authorship != QZMessageEntity::authorshipUnset &&
                            message.authorship != QZMessageEntity::authorshipOwn;
    if (hasText(message.serverID) || fromOthers) message.status = 3;

    const bool own = !fromOthers;
    if (own && message.date.timeIntervalSince1970() == 0) {
        std::shared_ptr<QZMessageEntity> last;
        if (message.parentChatId)
            last = database.objects<QZMessageEntity>()
                       .where("parentChat.id = %@", *message.parentChatId)
                       .sorted({{"date", false}, {"dateOrder", false}})
                       .first();
        if (last) {
            message.date = last->date;
            message.dateOrder = last->dateOrder + 1;
        } else {
            message.date = platform::Date::now();
        }
    }

    const auto childId = "m-" + message.clientID;
    if (auto response = message.widgetResponse.get()) response->id = childId;
    if (auto batch = message.imagesUploadingDescriptor.get()) batch->id = childId;
    if (auto voice = message.voiceMessageUploadingDescriptor.get()) voice->identifier = childId;

    std::int64_t kept = 0;
    if (hasText(message.serverID))
        if (auto reaction = database.object<QZMessageReactionEntity>(*message.serverID))
            kept = reaction->reaction;
    if (kept == 0)
        if (auto stored = database.object<QZMessageEntity>(message.clientID))
            kept = stored->performedMessageActions;
    if (kept != 0) message.performedMessageActions = kept;
}

}  // namespace

bool isAcknowledgedByServer(const QZMessageEntity& message) {
    return hasText(message.serverID) && (message.status == 3 || message.status == 5);
}

void importMessages(db::DatabaseInstance& database,
                    const std::vector<std::shared_ptr<QZMessageEntity>>& messages) {
    std::optional<std::string> userId;
    if (auto profile = database.objects<QZUserProfileEntity>().first()) userId = profile->id;
    for (const auto& message : messages) {
        prepare(database, *message, userId);
        if (message->status == 3) message->status = 5;
        if (message->parentChatId) {
            auto chat = database.object<QZChatEntity>(*message->parentChatId);
            if (!chat) {
                chat = std::make_shared<QZChatEntity>();
                chat->id = *message->parentChatId;
            }
            message->parentChat = chat;
        }
        if (message->botID)
            if (auto bot = database.object<QZBotEntity>(*message->botID)) message->bot = bot;
        database.add(message, db::UpdatePolicy::update);
    }
}

void importEntities(db::DatabaseInstance& database,
                    const std::vector<std::shared_ptr<QZBaseEntity>>& entities) {
    std::vector<std::shared_ptr<QZMessageEntity>> messages;
    for (const auto& entity : entities) {
        if (auto message = std::dynamic_pointer_cast<QZMessageEntity>(entity))
            messages.push_back(message);
        else
            database.add(entity, entity->objectSchema().primaryKey() ? db::UpdatePolicy::update
                                                                     : db::UpdatePolicy::error);
    }
    importMessages(database, messages);
}

}  // namespace mirevan
