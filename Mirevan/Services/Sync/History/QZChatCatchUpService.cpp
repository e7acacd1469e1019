#include <Mirevan/Services/Sync/History/QZChatCatchUpService.h>

#include <Mirevan/Model/Entities/QZChatEntity.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Networking/Socket/QZSyncService.h>
#include <Mirevan/Services/Sync/History/QZChatHistorySyncHandler.h>

#include <Logger/Logger.h>
#include <ObjectStore/DatabaseInstance.h>
#include <Runtime/Guard.h>

namespace mirevan {

QZChatCatchUpService::QZChatCatchUpService(std::shared_ptr<QZSocketClient> socketClient,
                                           std::shared_ptr<QZSyncService> syncService,
                                           std::shared_ptr<QZEntityStorageService> storage)
    : socketClient_(std::move(socketClient)),
      syncService_(std::move(syncService)),
      storage_(std::move(storage)) {}

QZChatCatchUpService::~QZChatCatchUpService() {
    if (connected_) connected_->dispose();
    if (load_) load_->dispose();
}

void QZChatCatchUpService::wakeUp() {
    connected_ = syncService_->syncStateProperty()
                     .producer()
                     .skipRepeats()
                     .filter([](QZSyncState state) { return state == QZSyncState::connected; })
                     .startWithValues(platform::guard(
                         weak_from_this(), [](QZChatCatchUpService& self, QZSyncState) { self.catchUp(); }));
}

namespace {

// The date of the newest stored message the server is known to hold: everything after it may have
// been pushed on a connection that was cut.
std::optional<platform::Date> newestKnownDate(const std::string& chatId) {
    const auto messages = platform::db::DatabaseInstance::defaultInstance()
                              ->objects<QZMessageEntity>()
                              .where("parentChat.id = %@", chatId)
                              .sorted({{"date", false}, {"dateOrder", false}});
    for (const auto& message : messages)
        if (message->serverID && !message->serverID->empty()) return message->date;
    return std::nullopt;
}

}  // namespace

void QZChatCatchUpService::catchUp() {
    platform::db::DatabaseInstance::defaultInstance()->refresh();
    const auto chat = QZChatEntity::myChat();
    if (!chat) return;
    // Until a catch-up has completed, what the connections since its start brought may hide the
    // gap before it: the next one starts from where the unfinished one did.
    auto since = newestKnownDate(chat->id);
    if (unfinishedSince_ && (!since || *unfinishedSince_ < *since)) since = unfinishedSince_;
    unfinishedSince_ = since;
    QZChatHistorySyncHandler handler(chat->id, socketClient_, storage_);
    if (load_) load_->dispose();
    load_ = handler.loadSince(since, kPageLimit, kMaxPages)
                .subscribeErrorCompleted(
                    [](const platform::ErrorObject& error) {
                        LogWarn("Could not load the newest history after connecting: " +
                                    error.localizedDescription(),
                                LogCategoryFlag::chat);
                    },
                    platform::guard(weak_from_this(), [since](QZChatCatchUpService& self) {
                        if (self.unfinishedSince_ == since) self.unfinishedSince_.reset();
                    }));
}

}  // namespace mirevan
