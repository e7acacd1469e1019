#pragma once

#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>
#include <Mirevan/Services/Entities/QZEntityMapperService.h>
#include <Mirevan/Services/Entities/QZMessageImport.h>
#include <Mirevan/Services/Sync/RetainedStart.h>

#include <Core/JSONValue.h>

#include <memory>

namespace mirevan {

// Maps each JSON value the signal sends to entities of `entityClass` and stores them in one write
// each (mapping inside the write, so JSON that does not map stores nothing). Completes on the main
// thread after the last write, or fails with the mapping or storage error.
inline platform::SignalProducer<platform::Void, platform::ErrorObject> storeJSON(
    std::shared_ptr<QZEntityStorageService> storage, platform::SignalProducer<platform::JSONValue, platform::ErrorObject> json,
    const platform::db::ObjectSchema& entityClass) {
    const auto* schema = &entityClass;
    return json.flatMap(platform::FlattenStrategy::concat, [storage, schema](const platform::JSONValue& value) {
        return retained(storage->storageOperation()
                            .beginWriteTransaction()
                            .appendBlock([value, schema](platform::db::DatabaseInstance& database) {
                                importEntities(database, QZEntityMapperService::mapEntities(*schema, value));
                            })
                            .commitWriteTransaction()
                            .execute());
    });
}

}  // namespace mirevan
