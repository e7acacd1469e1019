#pragma once

#include <Mirevan/Model/Entities/QZBaseEntity.h>

#include <Core/ErrorObject.h>
#include <Reactive/SignalProducer.h>

#include <memory>

namespace platform::db {
class ObjectSchema;
}

namespace mirevan {

// JSON to entities and back, by each class's key-path table.
struct QZJSONAdapter {
    // An unstored entity of the class; throws QZMappingError when the JSON does not map.
    static std::shared_ptr<QZBaseEntity> modelOfClass(const platform::db::ObjectSchema& entityClass,
                                                      const platform::JSONValue& jsonDictionary);
    // The entity's JSON object without absent values.
    static platform::JSONValue JSONDictionaryFromModel(const QZBaseEntity& model);
    // The same as a signal that sends the object and completes.
    static platform::SignalProducer<platform::JSONValue, platform::ErrorObject>
    qz_JSONDictionarySignalFromModel(std::shared_ptr<const QZBaseEntity> model);
};

}  // namespace mirevan
