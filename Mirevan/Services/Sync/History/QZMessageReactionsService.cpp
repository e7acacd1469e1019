#include <Logger/Logger.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Model/Entities/QZMessageReactionEntity.h>
#include <Mirevan/Networking/Socket/QZSocketClient.h>
#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>
#include <Mirevan/Services/Sync/History/QZMessageReactionsService.h>
#include <ObjectStore/DatabaseInstance.h>
#include <Runtime/Guard.h>
#include <array>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

namespace mirevan {

namespace {

constexpr std::string_view kEventName = "message_reaction";

constexpr std::array<std::pair<std::int64_t, std::string_view>, 7> kWireNames{{
    {QZMessageActions::like, "Like"},
    {QZMessageActions::downvote, "Downvote"},
    {QZMessageActions::upvote, "Upvote"},
    {QZMessageActions::love, "Love"},
    {QZMessageActions::funny, "Funny"},
    {QZMessageActions::meaningless, "Meaningless"},
    {QZMessageActions::offensive, "Offensive"},
}};

using Outcome = QZMessageReactionsService::Outcome;

void logServerError(const platform::ErrorObject& error) {
    std::string details;
    for (const auto& [key, value] : error.userInfo())
        details += (details.empty() ? "" : ", ") + key + " = " + value;
    LogWarn("Server error on message action send: {" + details + "}", LogCategoryFlag::chat);
}

// A signal the service ends itself: the returned producer replays what the observer sends.
std::pair<Outcome, platform::Observer<platform::Void, platform::ErrorObject>> subject() {
    auto [signal, observer] = platform::Signal<platform::Void, platform::ErrorObject>::pipe();
    return {Outcome(signal).replay(), observer};
}

// Ends `observer` as the store write ends.
void completeAfter(const Outcome& write, platform::Observer<platform::Void, platform::ErrorObject> observer) {
    write.subscribeNext(
        nullptr, [observer](platform::ErrorObject error) { observer.sendFailed(std::move(error)); },
        [observer] { observer.sendCompleted(); });
}

std::optional<std::string> stringValue(const platform::JSONValue& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

QZMessageReactionsService::QZMessageReactionsService(std::shared_ptr<QZSocketClient> socketClient,
                                                     std::shared_ptr<QZEntityStorageService> storageService)
    : socketClient_(std::move(socketClient)), storageService_(std::move(storageService)) {}

void QZMessageReactionsService::wakeUp() {
    socketClient_->addHandlerToEventNamed(
        std::string(kEventName), shared_from_this(),
        platform::guard(weak_from_this(),
                        [](QZMessageReactionsService& self, const platform::JSONValue& payload) {
                            if (payload.is_object()) self.syncReaction(payload);
                        }));
}

Outcome QZMessageReactionsService::sendMessageAction(std::int64_t reaction, const std::string& messageId,
                                                     const std::string& chatId) {
    return addMessageAction(reaction, messageId, chatId, true);
}

Outcome QZMessageReactionsService::addMessageAction(std::int64_t reaction, const std::string& messageId,
                                                    const std::string& chatId) {
    return addMessageAction(reaction, messageId, chatId, false);
}

Outcome QZMessageReactionsService::addMessageAction(std::int64_t reaction, const std::string& messageId,
                                                    const std::string& chatId, bool skipPersisting) {
    if (messageId.empty() || chatId.empty())
        return Outcome::error(platform::ErrorObject(std::string(kQZMessageReactionsErrorDomain),
                                                    kQZMessageReactionsMissingIdError,
                                                    {{std::string(platform::kLocalizedDescriptionKey),
                                                      "A reaction needs a message id and a chat id"}}));
    const auto name = reactionStringForReaction(reaction);
    if (!name) throw std::logic_error("inconsistency");

    auto [outcome, input] = subject();
    const auto observer = input;
    auto self = shared_from_this();
    const platform::JSONValue payload = {
        {"addReaction", {{"message_id", messageId}, {"reaction", *name}, {"chat_id", chatId}}}};
    socketClient_->sendEvent(
        std::string(kEventName), payload,
        [self, observer, reaction, messageId, skipPersisting](const QZSocketAnswer& answer) {
            if (answer.error) {
                logServerError(*answer.error);
                return observer.sendFailed(*answer.error);
            }
            if (skipPersisting) return observer.sendCompleted();
            completeAfter(self->persistReaction(reaction, messageId), observer);
        });
    return outcome;
}

Outcome QZMessageReactionsService::removeMessageReactionForMessageId(const std::string& messageId) {
    // What the chat showed before the removal, to give back if the server refuses it: the chat may
    // clear the message's reaction before the answer comes.
    std::int64_t shown = reactionForMessageId(messageId);
    if (shown == 0) {
        auto database = platform::db::DatabaseInstance::defaultInstance();
        database->refresh();
        if (auto message = database->objects<QZMessageEntity>().where("serverID = %@", messageId).first())
            shown = message->performedMessageActions;
    }

    auto [outcome, input] = subject();
    const auto observer = input;
    auto storage = storageService_;
    socketClient_->sendEvent(
        std::string(kEventName), {{"removeReaction", messageId}},
        [storage, observer, messageId, shown](const QZSocketAnswer& answer) {
            if (answer.error) {
                logServerError(*answer.error);
                if (shown == 0) return observer.sendFailed(*answer.error);
                auto restore = storage->write([messageId, shown](platform::db::DatabaseInstance& database) {
                    for (const auto& message :
                         database.objects<QZMessageEntity>().where("serverID = %@", messageId).toVector()) {
                        message->performedMessageActions = shown;
                        database.add(message, platform::db::UpdatePolicy::update);
                    }
                });
                const platform::ErrorObject error = *answer.error;
                restore.subscribeNext(
                    nullptr, [observer, error](const platform::ErrorObject&) { observer.sendFailed(error); },
                    [observer, error] { observer.sendFailed(error); });
                return;
            }
            completeAfter(storage->write([messageId](platform::db::DatabaseInstance& database) {
                if (auto stored = database.object<QZMessageReactionEntity>(messageId))
                    database.remove(*stored);
            }),
                          observer);
        });
    return outcome;
}

Outcome QZMessageReactionsService::persistReaction(std::int64_t reaction, const std::string& messageId) {
    return storageService_->write([reaction, messageId](platform::db::DatabaseInstance& database) {
        auto entity = std::make_shared<QZMessageReactionEntity>();
        entity->messageId = messageId;
        entity->reaction = reaction;
        database.add(entity, platform::db::UpdatePolicy::update);
    });
}

Outcome QZMessageReactionsService::handleMessageReactions(
    std::vector<std::shared_ptr<QZMessageReactionEntity>> reactions) {
    return storageService_->write(
        [reactions = std::move(reactions)](platform::db::DatabaseInstance& database) {
            for (const auto& reaction : reactions) database.add(reaction, platform::db::UpdatePolicy::update);
        });
}

std::int64_t QZMessageReactionsService::reactionForMessageId(const std::string& messageId) const {
    auto database = platform::db::DatabaseInstance::defaultInstance();
    database->refresh();
    const auto stored = database->object<QZMessageReactionEntity>(messageId);
    return stored ? stored->reaction : 0;
}

std::optional<std::string> QZMessageReactionsService::reactionStringForReaction(std::int64_t reaction) {
    for (const auto& [value, name] : kWireNames)
        if (value == reaction) return std::string(name);
    return std::nullopt;
}

std::int64_t QZMessageReactionsService::reactionForReactionString(std::string_view name) {
    for (const auto& [value, wireName] : kWireNames)
        if (wireName == name) return value;
    return 0;
}

void QZMessageReactionsService::syncReaction(const platform::JSONValue& payload) {
    if (const auto added = payload.find("addReaction"); added != payload.end() && added->is_object()) {
        const auto messageId = stringValue(*added, "message_id");
        const auto name = stringValue(*added, "reaction");
        const std::int64_t reaction = name ? reactionForReactionString(*name) : 0;
        if (messageId && !messageId->empty() && reaction != 0) persistReaction(reaction, *messageId).start();
    }
    if (const auto removed = stringValue(payload, "removeReaction"); removed && !removed->empty())
        persistReaction(0, *removed).start();
}

}  // namespace mirevan
