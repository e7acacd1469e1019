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

// Reads the member `key` of `object` (found at `path`) when present, so that a value that does not map
// is an error naming where it was found ("days[1].last_updated").
template <class Read>
void readMember(const json& object, const std::string& path, const char* key, Read read) {
    const auto* value = member(object, key);
    if (!value) return;
    try {
        read(*value);
    } catch (const QZMappingError& error) {
        throw QZMappingError("QZChatHistoryResponse." + path + key + ": " + error.localizedDescription());
    }
}

}  // namespace

QZChatHistoryResponse QZChatHistoryResponse::fromJSON(const platform::JSONValue& payload) {
    if (!payload.is_object()) mapping::mismatch("an object", payload);
    QZChatHistoryResponse response;
    response.messagesJSON = std::make_shared<const json>(json::array());
    readMember(payload, "", "more", [&](const json& more) { mapping::read(more, response.haveMore); });
    readMember(payload, "", "messages", [&](const json& messages) {
        if (!messages.is_array()) mapping::mismatch("an array", messages);
        response.messagesJSON = std::make_shared<const json>(messages);
    });
    readMember(payload, "", "from", [&](const json& from) { response.from = mapping::dateFromJSON(from); });
    readMember(payload, "", "to", [&](const json& to) { response.to = mapping::dateFromJSON(to); });
    readMember(payload, "", "limit", [&](const json& limit) { mapping::read(limit, response.limit); });
    readMember(payload, "", "days", [](const json& days) {
        if (!days.is_array()) mapping::mismatch("an array", days);
    });
    if (const auto* days = member(payload, "days")) {
        for (std::size_t i = 0; i < days->size(); ++i) {
            const auto path = "days[" + std::to_string(i) + "].";
            const auto& day = (*days)[i];
            if (!day.is_object())
                throw QZMappingError("QZChatHistoryResponse.days[" + std::to_string(i) +
                                     "]: expected an object, found " + day.type_name());
            QZIdWithTimestamp tid;
            readMember(day, path, "id", [&](const json& id) { mapping::read(id, tid.id); });
            readMember(day, path, "last_updated",
                       [&](const json& updated) { tid.lastUpdated = mapping::dateFromJSON(updated); });
            response.dayTids.push_back(std::move(tid));
        }
    }
    readMember(payload, "", "message_reactions", [&](const json& reactions) {
        if (!reactions.is_array()) mapping::mismatch("an array", reactions);
        for (auto& entity : QZEntityMapperService::mapEntities(QZMessageReactionEntity::schema(), reactions))
            response.reactions.push_back(std::static_pointer_cast<QZMessageReactionEntity>(entity));
    });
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
