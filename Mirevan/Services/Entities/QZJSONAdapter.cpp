#include <Mirevan/Services/Entities/QZJSONAdapter.h>

#include <Mirevan/Model/Entities/QZMappingError.h>
#include <Mirevan/Services/Entities/QZEntityMapperService.h>

#include <ObjectStore/ObjectSchema.h>

#include <nlohmann/json.hpp>

namespace mirevan {

std::shared_ptr<QZBaseEntity> QZJSONAdapter::modelOfClass(const platform::db::ObjectSchema& entityClass,
                                                          const platform::JSONValue& jsonDictionary) {
    if (!jsonDictionary.is_object())
        throw QZMappingError(std::string("expected a JSON object, found ") + jsonDictionary.type_name());
    return QZEntityMapperService::mapEntities(entityClass, jsonDictionary).front();
}

platform::JSONValue QZJSONAdapter::JSONDictionaryFromModel(const QZBaseEntity& model) {
    return model.toJSON();
}

platform::SignalProducer<platform::JSONValue, platform::ErrorObject>
QZJSONAdapter::qz_JSONDictionarySignalFromModel(std::shared_ptr<const QZBaseEntity> model) {
    return platform::SignalProducer<platform::JSONValue, platform::ErrorObject>(
        [model](auto observer, platform::Lifetime) {
            observer.send(model->toJSON());
            observer.sendCompleted();
        });
}

}  // namespace mirevan
