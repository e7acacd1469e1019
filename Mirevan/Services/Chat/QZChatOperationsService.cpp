#include <Mirevan/Services/Chat/QZChatOperationsService.h>

#include <Mirevan/Model/Entities/QZChatEntity.h>
#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Networking/QZResponseJSON.h>
#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>
#include <Mirevan/Services/Entities/QZEntityMapperService.h>
#include <Mirevan/Services/Entities/QZMessageImport.h>

#include <Logger/Logger.h>
#include <ObjectStore/DatabaseInstance.h>
#include <Runtime/DispatchQueue.h>
#include <nlohmann/json.hpp>

namespace mirevan {

namespace {
using ChatSignal = platform::SignalProducer<std::shared_ptr<QZChatEntity>, platform::ErrorObject>;
}

QZChatOperationsService::QZChatOperationsService(std::shared_ptr<QZHTTPClient> httpClient,
                                                 std::shared_ptr<QZEntityStorageService> storage)
    : httpClient_(std::move(httpClient)), storage_(std::move(storage)) {}

ChatSignal QZChatOperationsService::getChat() {
    auto database = platform::db::DatabaseInstance::defaultInstance();
    database->refresh();
    if (auto stored = QZChatEntity::myChat()) return ChatSignal::value(stored);
    return storeChatFromNotMappedSignal(responseJSON(httpClient_->getChat()));
}

ChatSignal QZChatOperationsService::storeChatFromNotMappedSignal(
    platform::SignalProducer<platform::JSONValue, platform::ErrorObject> chatJSON) {
    auto storage = storage_;
    return chatJSON
        .flatMap(
            platform::FlattenStrategy::latest,
            [storage](const platform::JSONValue& value) -> ChatSignal {
                auto chatId = std::make_shared<std::optional<std::string>>();
                auto write = storage->storageOperation()
                                 .beginWriteTransaction()
                                 .appendBlock([value, chatId](platform::db::DatabaseInstance& database) {
                                     auto entities =
                                         QZEntityMapperService::mapEntities(QZChatEntity::schema(), value);
                                     if (entities.empty()) return;
                                     *chatId = std::static_pointer_cast<QZChatEntity>(entities.front())->id;
                                     // A chat, not a message: nobody's authorship to decide.
                                     importEntities(database, {entities.front()}, std::nullopt);
                                 })
                                 .commitWriteTransaction()
                                 .execute();
                return write.flatMap(
                    platform::FlattenStrategy::concat, [chatId](platform::Void) -> ChatSignal {
                        if (!*chatId) {
                            LogError("nil mapped chat", LogCategoryFlag::chat);
                            return ChatSignal::error(platform::ErrorObject("QZChatOperationsService", -1));
                        }
                        auto database = platform::db::DatabaseInstance::defaultInstance();
                        database->refresh();
                        return ChatSignal::value(database->object<QZChatEntity>(**chatId));
                    });
            })
        .replay();
}

void QZChatOperationsService::updateBadgeWithAllChatsCounters() {
    const auto request = ++recountRequest_;
    platform::DispatchQueue::main()->asyncAfter(kBadgeRecountDelay, weak_from_this(),
                                                [request](QZChatOperationsService& self) {
                                                    if (self.recountRequest_ == request)
                                                        self.performUpdateBadgeWithAllChatsCounters();
                                                });
}

void QZChatOperationsService::performUpdateBadgeWithAllChatsCounters() {
    if (badgeAllowed_ && !badgeAllowed_()) return;
    auto database = platform::db::DatabaseInstance::defaultInstance();
    database->refresh();
    std::int64_t total = 0;
    for (const auto& chat : database->objects<QZChatEntity>().toVector()) total += chat->unreadCount;
    totalUnreadCount_.setValue(total);
}

}  // namespace mirevan
