#include <Mirevan/Services/Sync/ReadCursor/QZChatReader.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Networking/Socket/QZSocketClient.h>
#include <Mirevan/Services/DatabaseStorage/DatabaseInstanceCategories.h>
#include <Mirevan/Services/DatabaseStorage/QZPrivateThreadScheduler.h>

#include <Logger/Logger.h>
#include <ObjectStore/DatabaseInstance.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>

#include <algorithm>

namespace mirevan {

std::shared_ptr<QZChatReader> QZChatReader::make(std::string chatId,
                                                 std::shared_ptr<QZSocketClient> socketClient) {
    std::shared_ptr<QZChatReader> reader(new QZChatReader(std::move(chatId), std::move(socketClient)));
    std::weak_ptr<QZChatReader> weakReader = reader;
    reader->notificationToken_ = qz_addNotificationBlock(
        platform::guard(weakReader, &QZChatReader::advanceReadCursor), reader->scheduler_);
    return reader;
}

QZChatReader::QZChatReader(std::string chatId, std::shared_ptr<QZSocketClient> socketClient)
    : chatId_(std::move(chatId)),
      socketClient_(std::move(socketClient)),
      scheduler_(std::make_shared<QZPrivateThreadScheduler>("chat_reader." + chatId_)) {}

QZChatReader::~QZChatReader() {
    if (notificationToken_) notificationToken_->dispose();
}

void QZChatReader::activate() {
    isActive_ = true;
    scheduler_->schedule(platform::guard(weak_from_this(), &QZChatReader::advanceReadCursor));
}

void QZChatReader::deactivate() {
    scheduler_->schedule(
        platform::guard(weak_from_this(), [](QZChatReader& reader) { reader.isActive_ = false; }));
}

void QZChatReader::advanceReadCursor() {
    std::shared_ptr<platform::db::DatabaseInstance> database;
    std::shared_ptr<QZChatEntity> chat;
    // Opening the store and reading the chat can fail as writing it can (a full disk refuses the
    // journal too): each is reported, and the cursor stays where it was.
    try {
        database = platform::db::DatabaseInstance::defaultInstance();
        database->refresh();
        if (!isActive_) return;
        chat = database->object<QZChatEntity>(chatId_);
        if (!chat) return;
        const auto last = chat->lastMessage();
        if (!last || last->date < chat->ownReadCursor) return;

        database->beginWrite();
        chat->ownReadCursor =
            std::max(chat->ownReadCursor, platform::Date(last->date.timeIntervalSince1970() + kCursorLead));
        database->add(chat, platform::db::UpdatePolicy::update);
        chat->updateUnreadCountFromDatabase();
        database->commitWrite();
    } catch (const std::exception& error) {
        if (database && database->isInWriteTransaction()) database->cancelWrite();
        LogError(std::string("Failed to move the read cursor: ") + error.what());
        return;
    }

    platform::JSONValue payload = {{"chat_id", chatId_},
                                   {"cursor", mapping::dateToJSON(chat->ownReadCursor)}};
    platform::DispatchQueue::main()->async([socketClient = socketClient_, payload = std::move(payload)] {
        socketClient->sendEvent("move_read_cursor", payload);
    });
}

}  // namespace mirevan
