#include <Mirevan/Services/Sync/History/QZChatHistoryEventDispatcher.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>
#include <Mirevan/Model/Entities/QZMessageReactionEntity.h>
#include <Mirevan/Services/Entities/QZEntityMapperService.h>

namespace mirevan {
namespace {

using json = nlohmann::json;

const json* member(const json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

std::optional<platform::Date> optionalDate(const json& object, const char* key) {
    const auto* value = member(object, key);
    if (!value) return std::nullopt;
    return mapping::dateFromJSON(*value);
}

}  // namespace

QZChatHistoryResponse QZChatHistoryResponse::fromJSON(const platform::JSONValue& payload) {
    if (!payload.is_object()) mapping::mismatch("an object", payload);
    QZChatHistoryResponse response;
    if (const auto* more = member(payload, "more")) mapping::read(*more, response.haveMore);
    if (const auto* messages = member(payload, "messages")) {
        if (!messages->is_array()) mapping::mismatch("an array", *messages);
        response.messagesJSON = std::make_shared<const json>(*messages);
    } else {
        response.messagesJSON = std::make_shared<const json>(json::array());
    }
    response.from = optionalDate(payload, "from");
    response.to = optionalDate(payload, "to");
    if (const auto* limit = member(payload, "limit")) mapping::read(*limit, response.limit);
    if (const auto* days = member(payload, "days")) {
        if (!days->is_array()) mapping::mismatch("an array", *days);
        for (const auto& day : *days) {
            if (!day.is_object()) mapping::mismatch("an object", day);
            QZIdWithTimestamp tid;
            if (const auto* id = member(day, "id")) mapping::read(*id, tid.id);
            if (const auto* updated = member(day, "last_updated"))
                tid.lastUpdated = mapping::dateFromJSON(*updated);
            response.dayTids.push_back(std::move(tid));
        }
    }
    if (const auto* reactions = member(payload, "message_reactions")) {
        if (!reactions->is_array()) mapping::mismatch("an array", *reactions);
        for (auto& entity : QZEntityMapperService::mapEntities(QZMessageReactionEntity::schema(), *reactions))
            response.reactions.push_back(std::static_pointer_cast<QZMessageReactionEntity>(entity));
    }
    return response;
}

std::shared_ptr<QZChatHistoryEventDispatcher> QZChatHistoryEventDispatcher::make(
    std::string chatId, std::shared_ptr<QZSocketClient> socketClient) {
    std::shared_ptr<QZChatHistoryEventDispatcher> dispatcher(
        new QZChatHistoryEventDispatcher(std::move(chatId), std::move(socketClient)));
    dispatcher->wakeUp();
    return dispatcher;
}

platform::JSONValue QZChatHistoryEventDispatcher::additionalEventParameters() const {
    return {{"chat_id", chatId_}};
}

QZChatHistoryEventDispatcher::Load QZChatHistoryEventDispatcher::loadWithLimit(
    unsigned limit, const std::optional<std::string>& lastMessageId) const {
    json parameters = {{"limit", limit}};
    if (lastMessageId) parameters["last_message_id"] = *lastMessageId;
    return loadWithParameters(&parameters);
}

}  // namespace mirevan
