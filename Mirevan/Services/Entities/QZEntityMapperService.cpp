#include <Mirevan/Services/Entities/QZEntityMapperService.h>

#include <Mirevan/Model/Entities/QZMappingError.h>

#include <ObjectStore/ObjectSchema.h>

#include <Runtime/DispatchQueue.h>

#include <nlohmann/json.hpp>

namespace mirevan {
namespace {

std::shared_ptr<QZBaseEntity> mapOne(const platform::db::ObjectSchema& entityClass,
                                     const nlohmann::json& json) {
    auto entity = std::dynamic_pointer_cast<QZBaseEntity>(entityClass.makeObject());
    if (!entity) throw QZMappingError(entityClass.className() + " is not mapped from JSON");
    entity->fillFromJSON(json);
    return entity;
}

}  // namespace

QZEntities QZEntityMapperService::mapEntities(const platform::db::ObjectSchema& entityClass,
                                              const platform::JSONValue& json) {
    QZEntities entities;
    if (json.is_object()) entities.push_back(mapOne(entityClass, json));
    if (json.is_array())
        for (const auto& element : json) entities.push_back(mapOne(entityClass, element));
    return entities;
}

platform::SignalProducer<QZEntities, platform::ErrorObject> QZEntityMapperService::mapEntitiesofClass(
    const platform::db::ObjectSchema& entityClass, const platform::JSONValue& json) const {
    try {
        return platform::SignalProducer<QZEntities, platform::ErrorObject>::value(
            mapEntities(entityClass, json));
    } catch (const QZMappingError& error) {
        return platform::SignalProducer<QZEntities, platform::ErrorObject>::error(error);
    }
}

namespace {

platform::SignalProducer<QZEntities, platform::ErrorObject> inBackground(std::function<QZEntities()> map) {
    return platform::SignalProducer<QZEntities, platform::ErrorObject>(
               [map](auto observer, platform::Lifetime) {
                   try {
                       observer.send(map());
                       observer.sendCompleted();
                   } catch (const platform::ErrorObject& error) {
                       observer.sendFailed(error);
                   }
               })
        .startOn(platform::Scheduler::queue(platform::DispatchQueue::global()))
        .replay();
}

}  // namespace

platform::SignalProducer<QZEntities, platform::ErrorObject>
QZEntityMapperService::mapEntitiesOfClass_fromJSONArray(const platform::db::ObjectSchema& entityClass,
                                                        platform::JSONValue jsonArray) const {
    const auto* schema = &entityClass;
    return inBackground([schema, json = std::move(jsonArray)] {
        if (!json.is_array())
            throw QZMappingError("expected an array, found " + std::string(json.type_name()));
        return mapEntities(*schema, json);
    });
}

platform::SignalProducer<QZEntities, platform::ErrorObject> QZEntityMapperService::mapEntityOfClass(
    const platform::db::ObjectSchema& entityClass, platform::JSONValue jsonDictionary) const {
    const auto* schema = &entityClass;
    return inBackground(
        [schema, json = std::move(jsonDictionary)] { return QZEntities{mapOne(*schema, json)}; });
}

platform::SignalProducer<QZEntities, platform::ErrorObject> QZEntityMapperService::mapEntitiesFromJSONArray(
    platform::JSONValue jsonArray, ClassDetermination classFor) const {
    return inBackground([json = std::move(jsonArray), classFor = std::move(classFor)] {
        QZEntities entities;
        if (!json.is_array()) return entities;
        for (const auto& element : json)
            if (const auto* schema = classFor(element)) entities.push_back(mapOne(*schema, element));
        return entities;
    });
}

}  // namespace mirevan
