#include <Mirevan/GeneralEntities/Chat/MessagesEntitiesFetcher.h>

#include <Mirevan/GeneralEntities/Chat/QZMessageEntityReading.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>

#include <ObjectStore/DatabaseInstance.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <Runtime/RunLoop.h>

namespace mirevan::Chat {

namespace {

constexpr std::int64_t uploadFailedStatus = 6;

platform::db::Results<QZMessageEntity> messagesOfChat(platform::db::DatabaseInstance& database,
                                                      const std::string& chatId) {
    return database.objects<QZMessageEntity>().where("%K = %@ AND %K != %d", "parentChat.id", chatId,
                                                     "status", uploadFailedStatus);
}

bool isShown(std::int64_t contentType) {
    return contentType == QZMessageContentType::text || contentType == QZMessageContentType::images ||
           contentType == QZMessageContentType::serviceMessage ||
           contentType == QZMessageContentType::voiceMessage;
}

}  // namespace

std::shared_ptr<MessagesEntitiesFetcher> MessagesEntitiesFetcher::make(std::string chatId) {
    auto fetcher = std::make_shared<MessagesEntitiesFetcher>(std::move(chatId));
    std::weak_ptr<MessagesEntitiesFetcher> weak = fetcher;
    auto database = platform::db::DatabaseInstance::defaultInstance();
    fetcher->notificationToken_ =
        messagesOfChat(*database, fetcher->chatId_).observe([weak](const auto&, const auto&) {
            auto notify = platform::guard(weak, [](MessagesEntitiesFetcher& self) {
                if (self.onStorageChanged) self.onStorageChanged();
            });
            if (platform::RunLoop::isMainThread())
                notify();
            else
                platform::DispatchQueue::main()->async(notify);
        });
    return fetcher;
}

std::vector<std::shared_ptr<const MessageEntity>> MessagesEntitiesFetcher::fetch(
    std::size_t limit, std::optional<platform::Date> since) {
    auto database = platform::db::DatabaseInstance::defaultInstance();
    database->refresh();
    const auto results = messagesOfChat(*database, chatId_).sorted({{"date", false}, {"dateOrder", false}});
    totalEnititiesCount_ = results.count();
    earliestMessageId_.reset();
    if (totalEnititiesCount_ > 0) {
        if (const auto oldest = results[totalEnititiesCount_ - 1]) earliestMessageId_ = oldest->serverID;
    }

    std::vector<std::shared_ptr<const MessageEntity>> list;
    for (std::size_t i = 0; i < totalEnititiesCount_; ++i) {
        const auto message = results[i];
        if (!message) continue;
        if (list.size() >= limit && (!since || message->date < *since)) break;
        auto entity = asMessageEntity(message);
        if (!isShown(entity->contentType())) continue;
        list.push_back(std::move(entity));
    }
    return {list.rbegin(), list.rend()};
}

}  // namespace mirevan::Chat
