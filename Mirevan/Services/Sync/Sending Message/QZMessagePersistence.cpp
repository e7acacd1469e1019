#include "Mirevan/Services/Sync/Sending Message/QZMessagePersistence.h"

#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>
#include <Mirevan/Services/Entities/QZMessageImport.h>

#include <Mirevan/Services/Sync/RetainedStart.h>

#include <Logger/Logger.h>
#include <ObjectStore/DatabaseInstance.h>

#include <nlohmann/json.hpp>

namespace mirevan {

namespace {

// The stored message of someone else that `message` (from the server) stands for, by server id.
void takeOverStoredCopy(platform::db::DatabaseInstance& database, QZMessageEntity& message) {
    if (!message.serverID || message.serverID->empty())
        return;
    auto stored = database.objects<QZMessageEntity>().where("serverID = %@", *message.serverID).first();
    if (!stored || stored->authorship == QZMessageEntity::authorshipOwn || stored->clientID == message.clientID)
        return;
    message.clientID = stored->clientID;
    database.cascadeDelete(*stored, true);
}

}  // namespace

QZMessagePersistence::QZMessagePersistence(std::shared_ptr<QZEntityStorageService> storage)
    : storage_(std::move(storage)) {}

void QZMessagePersistence::persistMessageEntities(std::vector<std::shared_ptr<QZMessageEntity>> messages,
                                                  Completion done) const {
    auto write = storage_->storageOperation()
                     .beginWriteTransaction()
                     .appendBlock([messages = std::move(messages)](platform::db::DatabaseInstance& database) {
                         importMessages(database, messages);
                     })
                     .commitWriteTransaction()
                     .execute();
    finish(std::move(write), std::move(done));
}

void QZMessagePersistence::persistMessageFromJSON_withUpdatedTime(platform::JSONValue json, Completion done) const {
    auto write = storage_->storageOperation()
                     .beginWriteTransaction()
                     .appendBlock([json = std::move(json)](platform::db::DatabaseInstance& database) {
                         auto entities = QZEntityMapperService::mapEntities(QZMessageEntity::schema(), json);
                         std::vector<std::shared_ptr<QZMessageEntity>> messages;
                         for (const auto& entity : entities) {
                             auto message = std::static_pointer_cast<QZMessageEntity>(entity);
                             takeOverStoredCopy(database, *message);
                             messages.push_back(message);
                         }
                         importMessages(database, messages);
                     })
                     .commitWriteTransaction()
                     .execute();
    finish(std::move(write), std::move(done));
}

void QZMessagePersistence::finish(platform::SignalProducer<platform::Void, platform::ErrorObject> write,
                                  Completion done) const {
    auto onStored = onStored_;
    startRetained<platform::Void, platform::ErrorObject>(
        std::move(write), nullptr,
        [done](platform::ErrorObject error) {
            LogError("Could not store messages: " + error.localizedDescription(), LogCategoryFlag::database);
            if (done)
                done(std::move(error));
        },
        [done, onStored] {
            if (onStored)
                onStored();
            if (done)
                done(std::nullopt);
        });
}

}  // namespace mirevan
