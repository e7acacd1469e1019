#pragma once

#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>
#include <Mirevan/Services/Entities/QZEntityMapperService.h>

#include <functional>

namespace mirevan {

// Stores what the server sends: JSON mapped to entities, then imported in one write.
class QZPersistenceService {
public:
    using JSONSignal = platform::SignalProducer<platform::JSONValue, platform::ErrorObject>;
    using EntitiesSignal = platform::SignalProducer<QZEntities, platform::ErrorObject>;
    using MessagesSignal =
        platform::SignalProducer<std::vector<std::shared_ptr<QZMessageEntity>>, platform::ErrorObject>;
    // Runs inside the write, before the mapped entities are imported (only when there are some).
    using WriteStageBlock = std::function<void(platform::db::DatabaseInstance&, const QZEntities&)>;

    explicit QZPersistenceService(std::shared_ptr<QZEntityStorageService> storage)
        : storage_(std::move(storage)) {}

    // Called after every write of messages, so that the postman sends what is waiting.
    void setQueryMessageSend(std::function<void()> queryMessageSend) {
        queryMessageSend_ = std::move(queryMessageSend);
    }

    // For each JSON value (object or array) maps the entities of `entityClass` and imports them in one
    // write transaction. JSON that does not map fails the signal with the mapping error and stores
    // nothing; the source's error is passed on. Started at once, replayed; completes on the main thread
    // after the last commit.
    EntitiesSignal persistJSONFromSignal(JSONSignal json,
                                         const platform::db::ObjectSchema& entityClass) const;
    EntitiesSignal persistJSONFromSignal(JSONSignal json, const platform::db::ObjectSchema& entityClass,
                                         WriteStageBlock writeStage) const;
    // The same, except that each write first deletes every stored entity of the class.
    EntitiesSignal persistJSONWithCleaningFromSignal(JSONSignal json,
                                                     const platform::db::ObjectSchema& entityClass) const;
    // Stores the entities the source sends, each list in one write (add or replace by primary key).
    EntitiesSignal persistEntitiesFromSignal(EntitiesSignal entities) const;

    // Maps a message event's JSON and stores it. A stored message with the same server id that is not
    // the user's own gives its client id to the new one and is deleted with its children.
    MessagesSignal persistMessageFromJSON_withUpdatedTime(platform::JSONValue json) const;
    // Imports the messages in one write.
    platform::SignalProducer<platform::Void, platform::ErrorObject> persistMessageEntities(
        std::vector<std::shared_ptr<QZMessageEntity>> messages) const;
    // Imports a message the user has just written in one write on the calling thread, committed
    // before this returns (so it survives the app being killed right after); throws the storage
    // error.
    void persistOwnMessageNow(const std::shared_ptr<QZMessageEntity>& message) const;

    // Sets the status of the message with `clientId` in one write.
    platform::SignalProducer<platform::Void, platform::ErrorObject> markMessageWithClientId(
        std::string clientId, std::int64_t status) const;

private:
    EntitiesSignal persist(JSONSignal json, const platform::db::ObjectSchema& entityClass,
                           WriteStageBlock writeStage, bool cleaning) const;
    void notifyMessagesStored() const;

    std::shared_ptr<QZEntityStorageService> storage_;
    std::function<void()> queryMessageSend_;
};

}  // namespace mirevan
