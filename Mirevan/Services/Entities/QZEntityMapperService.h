#pragma once

#include <Mirevan/Model/Entities/QZBaseEntity.h>

#include <Core/ErrorObject.h>
#include <Reactive/SignalProducer.h>

#include <functional>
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
    static QZEntities mapEntities(const platform::db::ObjectSchema& entityClass,
                                  const platform::JSONValue& json);

    // The same as a signal: sends the list and completes, or fails with the mapping error.
    platform::SignalProducer<QZEntities, platform::ErrorObject> mapEntitiesofClass(
        const platform::db::ObjectSchema& entityClass, const platform::JSONValue& json) const;

    // The following map on a background scheduler; their signals start at once and replay.

    // One entity per element of a JSON array of objects.
    platform::SignalProducer<QZEntities, platform::ErrorObject> mapEntitiesOfClass_fromJSONArray(
        const platform::db::ObjectSchema& entityClass, platform::JSONValue jsonArray) const;
    // One JSON object: a one-element list, or the mapping error.
    platform::SignalProducer<QZEntities, platform::ErrorObject> mapEntityOfClass(
        const platform::db::ObjectSchema& entityClass, platform::JSONValue jsonDictionary) const;
    // Each object of a JSON array as the class `classFor` names for it; elements it names none for are
    // skipped.
    using ClassDetermination = std::function<const platform::db::ObjectSchema*(const platform::JSONValue&)>;
    platform::SignalProducer<QZEntities, platform::ErrorObject> mapEntitiesFromJSONArray(
        platform::JSONValue jsonArray, ClassDetermination classFor) const;
};

}  // namespace mirevan
