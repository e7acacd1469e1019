#include <Mirevan/Model/Entities/QZMessageEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

#include <Core/UUID.h>

namespace mirevan {
namespace {

using json = nlohmann::json;

constexpr std::pair<const char*, std::int64_t> kActionNames[] = {
    {"Like", QZMessageActions::like},           {"Downvote", QZMessageActions::downvote},
    {"Upvote", QZMessageActions::upvote},       {"Love", QZMessageActions::love},
    {"Funny", QZMessageActions::funny},         {"Meaningless", QZMessageActions::meaningless},
    {"Offensive", QZMessageActions::offensive},
};

std::int64_t actionBits(const json& value) {
    std::int64_t bits = 0;
    auto add = [&](const json& name) {
        if (!name.is_string()) mapping::mismatch("an action name", name);
        bits |= QZMessageActions::fromName(name.get<std::string>());
    };
    if (value.is_array()) {
        for (const auto& name : value) add(name);
    } else {
        add(value);
    }
    return bits;
}

json actionNames(std::int64_t bits) {
    if (bits == 0) return json();
    auto names = json::array();
    for (const auto& [text, bit] : kActionNames)
        if (bits & bit) names.push_back(text);
    return names;
}

JSONKeyMapping actions(std::string property, std::string keyPath, std::int64_t QZMessageEntity::*member) {
    return {std::move(property), std::move(keyPath),
            [member](QZBaseEntity& entity, const json& value) {
                static_cast<QZMessageEntity&>(entity).*member = actionBits(value);
            },
            [member](const QZBaseEntity& entity) {
                return actionNames(static_cast<const QZMessageEntity&>(entity).*member);
            }};
}

}  // namespace

std::int64_t QZMessageActions::fromName(std::string_view name) {
    for (const auto& [text, bit] : kActionNames)
        if (name == text) return bit;
    return 0;
}

std::optional<std::string_view> QZMessageActions::name(std::int64_t action) {
    for (const auto& [text, bit] : kActionNames)
        if (action == bit) return text;
    return std::nullopt;
}

const platform::db::ObjectSchema& QZMessageEntity::schema() {
    using M = QZMessageEntity;
    static const auto schema =
        platform::db::ObjectSchema::of<M>(
            "QZMessageEntity",
            {{"clientID", &M::clientID},
             {"serverID", &M::serverID},
             {"parentChatId", &M::parentChatId},
             {"authorID", &M::authorID},
             {"botID", &M::botID},
             {"nature", &M::nature},
             {"authorship", &M::authorship},
             {"incoming", &M::incoming},
             {"customized", &M::customized},
             {"status", &M::status},
             {"failedSendAttempts", &M::failedSendAttempts},
             {"backoffSendTimer", &M::backoffSendTimer},
             {"date", &M::date},
             {"dateOrder", &M::dateOrder},
             {"content", &M::content},
             {"widget", &M::widget},
             {"widgetResponse", &M::widgetResponse},
             {"hideInput", &M::hideInput},
             {"imagesUploadingDescriptor", &M::imagesUploadingDescriptor},
             {"voiceMessageUploadingDescriptor", &M::voiceMessageUploadingDescriptor},
             {"isAdvancedAIRequested", &M::isAdvancedAIRequested},
             {"isMemoryUsed", &M::isMemoryUsed},
             {"isAdvancedAIUsed", &M::isAdvancedAIUsed},
             {"isRerollAvailable", &M::isRerollAvailable},
             {"blurred", &M::blurred},
             {"blurredType", &M::blurredType},
             {"messageActions", &M::messageActions},
             {"performedMessageActions", &M::performedMessageActions},
             {"rerollType", &M::rerollType},
             {"actionPerformed", &M::actionPerformed},
             {"grantedScore", &M::grantedScore},
             {"rememberedMemoryItemData", &M::rememberedMemoryItemData},
             {"mediaPreview", &M::mediaPreview},
             {"avatarEmotion", &M::avatarEmotion},
             {"parentChat", &M::parentChat},
             {"bot", &M::bot}},
            "clientID")
            // A chat's messages are read newest first, and imported after those of the same date.
            .indexed({"parentChat", "date", "dateOrder"});
    return schema;
}

const JSONKeyPathTable& QZMessageEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    using M = QZMessageEntity;
    static const JSONKeyPathTable table = {
        key("serverID", "id", &M::serverID),
        key("clientID", "meta.client_token", &M::clientID),
        key("botID", "meta.bot_id", &M::botID),
        key("parentChatId", "meta.chat_id", &M::parentChatId),
        key("date", "meta.timestamp", &M::date),
        key("authorID", "meta.author_id", &M::authorID),
        key("nature", "meta.nature", &M::nature),
        key("customized", "meta.customized", &M::customized),
        key("content", "content", &M::content),
        key("status", "status", &M::status),
        actions("performedMessageActions", "action", &M::performedMessageActions),
        key("widget", "widget", &M::widget),
        key("widgetResponse", "widget_response", &M::widgetResponse),
        actions("messageActions", "meta.permitted_actions", &M::messageActions),
        key("hideInput", "effects.hideInput", &M::hideInput),
        key("blurred", "blurred", &M::blurred),
        named("blurredType", "blurred_type", &M::blurredType, QZStringToBlurredTypeTransformerName),
        key("avatarEmotion", "avatarEmotion.name", &M::avatarEmotion),
        key("isMemoryUsed", "uses_memory", &M::isMemoryUsed),
        key("isAdvancedAIRequested", "request_advanced_ai", &M::isAdvancedAIRequested),
        key("isAdvancedAIUsed", "uses_advanced_ai", &M::isAdvancedAIUsed),
        key("isRerollAvailable", "reroll_available", &M::isRerollAvailable),
        named("rerollType", "reroll_type", &M::rerollType, QZStringToRerollTypeTransformerName),
    };
    return table;
}

std::string QZMessageEntity::generateClientId() {
    auto text = platform::UUID().uuidString();
    for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::int64_t QZMessageEntity::authorshipFor(const std::optional<std::string>& authorId,
                                            const std::optional<std::string>& nature,
                                            const std::optional<std::string>& signedInUserId) {
    if (authorId && signedInUserId && *authorId == *signedInUserId) return authorshipOwn;
    return nature && *nature == "Customer" ? authorshipCustomer : authorshipBot;
}

}  // namespace mirevan
