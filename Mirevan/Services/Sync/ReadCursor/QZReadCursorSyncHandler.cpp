#include <Mirevan/Services/Sync/ReadCursor/QZReadCursorSyncHandler.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>
#include <Mirevan/Model/Entities/QZChatEntity.h>
#include <Mirevan/Networking/Socket/QZSocketClient.h>
#include <Mirevan/Services/DatabaseStorage/QZPrivateThreadScheduler.h>

#include <Logger/Logger.h>
#include <ObjectStore/DatabaseInstance.h>
#include <Runtime/Guard.h>

namespace mirevan {
namespace {

namespace db = platform::db;

// Runs `change` on the chat in one write transaction of the calling thread's default database.
void writeChat(
    const std::string& chatId,
    const std::function<bool(db::DatabaseInstance&, const std::shared_ptr<QZChatEntity>&)>& change) {
    auto database = db::DatabaseInstance::defaultInstance();
    database->refresh();
    auto chat = database->object<QZChatEntity>(chatId);
    if (!chat) return;
    try {
        database->beginWrite();
        if (change(*database, chat))
            database->commitWrite();
        else
            database->cancelWrite();
    } catch (const std::exception& error) {
        if (database->isInWriteTransaction()) database->cancelWrite();
        LogError(std::string("Failed to store a read cursor: ") + error.what());
    }
}

}  // namespace

QZCursorEventPayload QZCursorEventPayload::fromJSON(const platform::JSONValue& payload) {
    if (!payload.is_object()) mapping::mismatch("an object", payload);
    QZCursorEventPayload event;
    mapping::read(payload.value("chat_id", mapping::json()), event.chatId);
    event.cursor = mapping::dateFromJSON(payload.value("cursor", mapping::json()));
    return event;
}

QZReadCursorSyncHandler::QZReadCursorSyncHandler(std::shared_ptr<QZSocketClient> socketClient)
    : socketClient_(std::move(socketClient)),
      scheduler_(std::make_shared<QZPrivateThreadScheduler>("read_cursors")) {}

void QZReadCursorSyncHandler::wakeUp() {
    std::weak_ptr<QZReadCursorSyncHandler> weakSelf = weak_from_this();
    addHandlerToCursorEventNamed("own_read_cursor_moved",
                                 platform::guard(weakSelf, &QZReadCursorSyncHandler::handleNewOwnCursor));
    addHandlerToCursorEventNamed("group_read_cursor_moved",
                                 platform::guard(weakSelf, &QZReadCursorSyncHandler::handleNewGroupCursor));
}

void QZReadCursorSyncHandler::addHandlerToCursorEventNamed(
    const std::string& eventName, std::function<void(const QZCursorEventPayload&)> body) {
    socketClient_->addHandlerToEventNamed(
        eventName, shared_from_this(),
        [scheduler = scheduler_, body = std::move(body)](const platform::JSONValue& payload) {
            scheduler->schedule([body, payload] {
                try {
                    body(QZCursorEventPayload::fromJSON(payload));
                } catch (const platform::ErrorObject& error) {
                    LogError("Failed to parse event payload: " + error.localizedDescription());
                }
            });
        });
}

void QZReadCursorSyncHandler::handleNewOwnCursor(const QZCursorEventPayload& payload) {
    writeChat(payload.chatId, [&](db::DatabaseInstance& database, const std::shared_ptr<QZChatEntity>& chat) {
        if (!(payload.cursor > chat->ownReadCursor)) return false;
        chat->ownReadCursor = payload.cursor;
        database.add(chat, db::UpdatePolicy::update);
        chat->updateUnreadCountFromDatabase();
        return true;
    });
}

void QZReadCursorSyncHandler::handleNewGroupCursor(const QZCursorEventPayload& payload) {
    writeChat(payload.chatId, [](db::DatabaseInstance&, const std::shared_ptr<QZChatEntity>& chat) {
        chat->updateChatMessagesStatusFromDatabase();
        return true;
    });
}

}  // namespace mirevan
