#include <Mirevan/Services/Entities/QZEntityMapperService.h>

#include <Mirevan/Services/Entities/QZMappingError.h>

#include <ObjectStore/ObjectSchema.h>

#include <nlohmann/json.hpp>

namespace mirevan {
namespace {

std::shared_ptr<QZBaseEntity> mapOne(const platform::db::ObjectSchema& entityClass, const nlohmann::json& json) {
    auto entity = std::dynamic_pointer_cast<QZBaseEntity>(entityClass.makeObject());
    if (!entity) throw QZMappingError(entityClass.className() + " is not mapped from JSON");
    entity->fillFromJSON(json);
    return entity;
}

}  // namespace

QZEntities QZEntityMapperService::mapEntities(const platform::db::ObjectSchema& entityClass, const platform::JSONValue& json) {
    QZEntities entities;
    if (json.is_object()) entities.push_back(mapOne(entityClass, json));
    if (json.is_array())
        for (const auto& element : json) entities.push_back(mapOne(entityClass, element));
    return entities;
}

platform::SignalProducer<QZEntities, platform::ErrorObject> QZEntityMapperService::mapEntitiesofClass(
    const platform::db::ObjectSchema& entityClass, const platform::JSONValue& json) const {
    try {
        return platform::SignalProducer<QZEntities, platform::ErrorObject>::value(mapEntities(entityClass, json));
    } catch (const QZMappingError& error) {
        return platform::SignalProducer<QZEntities, platform::ErrorObject>::error(error);
    }
}

}  // namespace mirevan
