#include <Mirevan/GeneralEntities/Chat/Model/MessageReactionsManager.h>

#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>
#include <Mirevan/Services/Session/QZSettingsService.h>
#include <Mirevan/Services/Sync/History/QZMessageReactionsService.h>

#include <Logger/Logger.h>
#include <ObjectStore/DatabaseInstance.h>
#include <Runtime/Guard.h>

namespace mirevan::Chat {

MessageReactionsManager::MessageReactionsManager(std::shared_ptr<QZSettingsService> settingService,
                                                 std::shared_ptr<QZMessageReactionsService> reactionService,
                                                 std::shared_ptr<QZEntityStorageService> storageService,
                                                 std::string chatId)
    : settingService_(std::move(settingService)),
      reactionService_(std::move(reactionService)),
      storageService_(std::move(storageService)),
      chatId_(std::move(chatId)) {}

void MessageReactionsManager::updateReaction(std::int64_t reaction, const std::string& messageId) {
    // Removals wait for the server like additions: a removal the server refuses must not take the
    // reaction off the message for good.
    auto outcome = reaction == 0 ? reactionService_->removeMessageReactionForMessageId(messageId)
                                 : reactionService_->sendMessageAction(reaction, messageId, chatId_);
    auto recorded = platform::guard(weak_from_this(), [reaction, messageId](MessageReactionsManager& self) {
        self.onReactionSent(reaction, messageId);
    });
    outcome.startWithCompleted(std::move(recorded));
}

void MessageReactionsManager::onReactionSent(std::int64_t reaction, const std::string& messageId) {
    auto database = platform::db::DatabaseInstance::defaultInstance();
    database->refresh();
    if (!database->objects<QZMessageEntity>().where("serverID = %@", messageId).first()) return;
    if (reaction != 0 && settingService_ && settingService_->isFeedbackHintNeeded() && onShowMotivationAlert)
        onShowMotivationAlert();
    auto write = storageService_->write([reaction, messageId](platform::db::DatabaseInstance& db) {
        if (auto message = db.objects<QZMessageEntity>().where("serverID = %@", messageId).first()) {
            message->performedMessageActions = reaction;
            db.add(message, platform::db::UpdatePolicy::update);
        }
    });
    write.startWithFailed([](const platform::ErrorObject& error) {
        LogError("Reaction db save failed: " + error.localizedDescription(), LogCategoryFlag::chat);
    });
}

}  // namespace mirevan::Chat
