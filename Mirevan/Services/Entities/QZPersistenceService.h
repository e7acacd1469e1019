#pragma once

#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>
#include <Mirevan/Services/Entities/QZEntityMapperService.h>

namespace mirevan {

// Stores what the server sends: JSON mapped to entities, then imported in one write.
class QZPersistenceService {
public:
    explicit QZPersistenceService(std::shared_ptr<QZEntityStorageService> storage) : storage_(std::move(storage)) {}

    // For each JSON value (object or array) maps the entities of `entityClass` and imports them in one
    // write transaction. JSON that does not map fails the signal with the mapping error and stores
    // nothing. Replayed; completes on the main thread after the last commit.
    platform::SignalProducer<QZEntities, platform::ErrorObject> persistJSONFromSignal(
        platform::SignalProducer<platform::JSONValue, platform::ErrorObject> json,
        const platform::db::ObjectSchema& entityClass) const;

    // Sets the status of the message with `clientId` in one write.
    platform::SignalProducer<platform::Void, platform::ErrorObject> markMessageWithClientId(std::string clientId,
                                                                                           std::int64_t status) const;

private:
    std::shared_ptr<QZEntityStorageService> storage_;
};

}  // namespace mirevan
