#include <Mirevan/Services/Entities/QZPersistenceService.h>

#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Services/Entities/QZMessageImport.h>

#include <ObjectStore/DatabaseInstance.h>

#include <nlohmann/json.hpp>

namespace mirevan {

namespace db = platform::db;

QZPersistenceService::EntitiesSignal QZPersistenceService::persist(JSONSignal json,
                                                                   const db::ObjectSchema& entityClass,
                                                                   WriteStageBlock writeStage,
                                                                   bool cleaning) const {
    auto storage = storage_;
    const auto* schema = &entityClass;
    // One write per JSON value, in order; a failure of the source or of any write ends the result with
    // that error.
    return json
        .flatMap(platform::FlattenStrategy::concat,
                 [storage, schema, writeStage, cleaning](platform::JSONValue value) {
                     auto entities = std::make_shared<QZEntities>();
                     // Mapped inside the write: JSON that does not map fails it before anything is stored.
                     return storage->storageOperation()
                         .beginWriteTransaction()
                         .appendBlock([entities, schema, value, writeStage, cleaning,
                                       userId = storage->signedInUserId()](db::DatabaseInstance& database) {
                             *entities = QZEntityMapperService::mapEntities(*schema, value);
                             if (cleaning) database.remove(database.objects(*schema));
                             if (writeStage && !entities->empty()) writeStage(database, *entities);
                             importEntities(database, *entities, userId);
                         })
                         .commitWriteTransaction()
                         .execute()
                         .map([entities](platform::Void) { return *entities; });
                 })
        .replay();
}

QZPersistenceService::EntitiesSignal QZPersistenceService::persistJSONFromSignal(
    JSONSignal json, const db::ObjectSchema& entityClass) const {
    return persist(std::move(json), entityClass, nullptr, false);
}

QZPersistenceService::EntitiesSignal QZPersistenceService::persistJSONFromSignal(
    JSONSignal json, const db::ObjectSchema& entityClass, WriteStageBlock writeStage) const {
    return persist(std::move(json), entityClass, std::move(writeStage), false);
}

QZPersistenceService::EntitiesSignal QZPersistenceService::persistJSONWithCleaningFromSignal(
    JSONSignal json, const db::ObjectSchema& entityClass) const {
    return persist(std::move(json), entityClass, nullptr, true);
}

QZPersistenceService::EntitiesSignal QZPersistenceService::persistEntitiesFromSignal(
    EntitiesSignal entities) const {
    auto storage = storage_;
    return entities
        .flatMap(platform::FlattenStrategy::concat,
                 [storage](QZEntities batch) {
                     return storage->storageOperation()
                         .beginWriteTransaction()
                         .importObjects(batch)
                         .commitWriteTransaction()
                         .execute()
                         .map([batch](platform::Void) { return batch; });
                 })
        .replay();
}

QZPersistenceService::MessagesSignal QZPersistenceService::persistMessageFromJSON_withUpdatedTime(
    platform::JSONValue json) const {
    using Messages = std::vector<std::shared_ptr<QZMessageEntity>>;
    auto messages = std::make_shared<Messages>();
    auto service = *this;
    return storage_->storageOperation()
        .beginWriteTransaction()
        .appendBlock([messages, json = std::move(json),
                      userId = storage_->signedInUserId()](db::DatabaseInstance& database) {
            for (const auto& entity : QZEntityMapperService::mapEntities(QZMessageEntity::schema(), json))
                messages->push_back(std::static_pointer_cast<QZMessageEntity>(entity));
            for (const auto& message : *messages) {
                if (!message->serverID || message->serverID->empty()) continue;
                const auto stored =
                    database.objects<QZMessageEntity>().where("serverID = %@", *message->serverID).first();
                if (!stored || stored->authorship == QZMessageEntity::authorshipOwn) continue;
                if (stored->clientID == message->clientID) continue;
                message->clientID = stored->clientID;
                database.cascadeDelete(*stored, false);
            }
            importMessages(database, *messages, userId);
        })
        .commitWriteTransaction()
        .execute()
        .map([messages, service](platform::Void) {
            service.notifyMessagesStored();
            return *messages;
        })
        .replay();
}

platform::SignalProducer<platform::Void, platform::ErrorObject> QZPersistenceService::persistMessageEntities(
    std::vector<std::shared_ptr<QZMessageEntity>> messages) const {
    auto service = *this;
    return storage_->storageOperation()
        .beginWriteTransaction()
        .appendBlock([messages = std::move(messages), userId = storage_->signedInUserId()](
                         db::DatabaseInstance& database) { importMessages(database, messages, userId); })
        .commitWriteTransaction()
        .execute()
        .on({.value = [service](platform::Void) { service.notifyMessagesStored(); }})
        .replay();
}

void QZPersistenceService::persistOwnMessageNow(const std::shared_ptr<QZMessageEntity>& message) const {
    message->authorship = QZMessageEntity::authorshipOwn;
    auto database = db::DatabaseInstance::defaultInstance();
    const auto userId = storage_->signedInUserId();
    database->write([&] { importMessages(*database, {message}, userId); });
    notifyMessagesStored();
}

platform::SignalProducer<platform::Void, platform::ErrorObject> QZPersistenceService::markMessageWithClientId(
    std::string clientId, std::int64_t status) const {
    return storage_->write([clientId = std::move(clientId), status](db::DatabaseInstance& database) {
        if (auto message = database.object<QZMessageEntity>(clientId)) {
            message->status = status;
            database.add(message, db::UpdatePolicy::update);
        }
    });
}

void QZPersistenceService::notifyMessagesStored() const {
    if (queryMessageSend_) queryMessageSend_();
}

}  // namespace mirevan
