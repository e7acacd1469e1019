#pragma once

#include <Mirevan/Services/Entities/QZBaseEntity.h>

#include <Core/ErrorObject.h>
#include <Reactive/SignalProducer.h>

#include <memory>
#include <vector>

namespace platform::db {
class ObjectSchema;
}

namespace mirevan {

using QZEntities = std::vector<std::shared_ptr<QZBaseEntity>>;

// Maps JSON to unstored entities of a class through the class's key-path table.
class QZEntityMapperService {
public:
    // A JSON object gives one entity, an array one per element, any other value none. Throws
    // QZMappingError when some element does not map.
    static QZEntities mapEntities(const platform::db::ObjectSchema& entityClass, const platform::JSONValue& json);

    // The same as a signal: sends the list and completes, or fails with the mapping error.
    platform::SignalProducer<QZEntities, platform::ErrorObject> mapEntitiesofClass(
        const platform::db::ObjectSchema& entityClass, const platform::JSONValue& json) const;
};

}  // namespace mirevan
