#include <Mirevan/Services/Entities/QZMessageImport.h>

#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Model/Entities/QZMessageReactionEntity.h>

#include <Core/ErrorObject.h>
#include <ObjectStore/DatabaseInstance.h>

#include <unordered_map>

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

std::int64_t authorshipOf(const QZMessageEntity& message, const QZMessageEntity* stored,
                          const std::optional<std::string>& signedInUserId) {
    if (message.authorship != QZMessageEntity::authorshipUnset) return message.authorship;
    // Without the signed-in user, a message already stored keeps the author it was stored with:
    // a typed message must never turn into the bot's (it would be neither sent nor kept).
    if (!signedInUserId && stored && stored->authorship != QZMessageEntity::authorshipUnset)
        return stored->authorship;
    if (message.authorID || message.nature)
        return QZMessageEntity::authorshipFor(message.authorID, message.nature, signedInUserId);
    return stored ? stored->authorship : QZMessageEntity::authorshipUnset;
}

// The place of a message among those of its chat: date first, then `dateOrder`. A message stored
// already keeps the place the user saw it in (an own message keeps its date too, which the server
// only echoes back); a new one dated like messages already there comes after them.
void placeInChat(db::DatabaseInstance& database, QZMessageEntity& message, const QZMessageEntity* stored,
                 bool own) {
    if (stored && stored->date.timeIntervalSince1970() != 0 &&
        (own || stored->date.timeIntervalSince1970() == message.date.timeIntervalSince1970())) {
        message.date = stored->date;
        message.dateOrder = stored->dateOrder;
        return;
    }
    if (message.date.timeIntervalSince1970() == 0) {
        if (!own) return;
        // An own message without a date follows the chat's last message.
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
        return;
    }
    if (!message.parentChatId) return;
    const auto sameDate = database.objects<QZMessageEntity>()
                              .where("parentChat.id = %@ AND date = %@", *message.parentChatId,
                                     message.date.timeIntervalSince1970())
                              .sorted("dateOrder", false)
                              .first();
    if (sameDate && sameDate->clientID != message.clientID && sameDate->dateOrder >= message.dateOrder)
        message.dateOrder = sameDate->dateOrder + 1;
}

void prepare(db::DatabaseInstance& database, QZMessageEntity& message,
             const std::optional<std::string>& signedInUserId) {
    checkWidget(message);
    if (message.clientID.empty()) message.clientID = QZMessageEntity::generateClientId();
    const auto stored = database.object<QZMessageEntity>(message.clientID);
    message.authorship = authorshipOf(message, stored.get(), signedInUserId);
    const bool own = message.authorship == QZMessageEntity::authorshipOwn ||
                     message.authorship == QZMessageEntity::authorshipUnset;
    message.incoming = !own;
    // Only the server's id shows the server holds a message; without one its status stays as it is.
    if (hasText(message.serverID)) message.status = 3;
    placeInChat(database, message, stored.get(), own);

    const auto childId = "m-" + message.clientID;
    if (auto response = message.widgetResponse.get()) response->id = childId;
    if (auto batch = message.imagesUploadingDescriptor.get()) batch->id = childId;
    if (auto voice = message.voiceMessageUploadingDescriptor.get()) voice->identifier = childId;

    std::int64_t kept = 0;
    if (hasText(message.serverID))
        if (auto reaction = database.object<QZMessageReactionEntity>(*message.serverID))
            kept = reaction->reaction;
    if (kept == 0 && stored) kept = stored->performedMessageActions;
    if (kept != 0) message.performedMessageActions = kept;
}

}  // namespace

bool isAcknowledgedByServer(const QZMessageEntity& message) {
    return hasText(message.serverID) && (message.status == 3 || message.status == 5);
}

bool mayBeDroppedByHistory(const QZMessageEntity& message) {
    if (!hasText(message.serverID)) return false;
    return message.authorship != QZMessageEntity::authorshipOwn || isAcknowledgedByServer(message);
}

void importMessages(db::DatabaseInstance& database,
                    const std::vector<std::shared_ptr<QZMessageEntity>>& messages,
                    const std::optional<std::string>& signedInUserId) {
    // A page's messages share a chat and a bot: each stored one is read once for all of them.
    std::unordered_map<std::string, std::shared_ptr<QZChatEntity>> chats;
    std::unordered_map<std::string, std::shared_ptr<QZBotEntity>> bots;
    for (const auto& message : messages) {
        prepare(database, *message, signedInUserId);
        if (message->status == 3) message->status = 5;
        if (message->parentChatId) {
            auto& stored = chats[*message->parentChatId];
            if (!stored) stored = database.object<QZChatEntity>(*message->parentChatId);
            auto chat = stored;
            if (!chat) {
                chat = std::make_shared<QZChatEntity>();
                chat->id = *message->parentChatId;
            }
            message->parentChat = chat;
        }
        if (message->botID) {
            const auto [bot, added] = bots.try_emplace(*message->botID);
            if (added) bot->second = database.object<QZBotEntity>(*message->botID);
            if (bot->second) message->bot = bot->second;
        }
        database.add(message, db::UpdatePolicy::update);
    }
}

void importEntities(db::DatabaseInstance& database,
                    const std::vector<std::shared_ptr<QZBaseEntity>>& entities,
                    const std::optional<std::string>& signedInUserId) {
    std::vector<std::shared_ptr<QZMessageEntity>> messages;
    for (const auto& entity : entities) {
        if (auto message = std::dynamic_pointer_cast<QZMessageEntity>(entity))
            messages.push_back(message);
        else
            database.add(entity, entity->objectSchema().primaryKey() ? db::UpdatePolicy::update
                                                                     : db::UpdatePolicy::error);
    }
    importMessages(database, messages, signedInUserId);
}

}  // namespace mirevan
