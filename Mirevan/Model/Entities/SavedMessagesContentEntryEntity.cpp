#include <Mirevan/Model/Entities/SavedMessagesContentEntryEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

using Entity = SavedMessagesContentEntryEntity;

const platform::db::ObjectSchema& Entity::schema() {
    static const auto schema = platform::db::ObjectSchema::embedded<Entity>(
        "SavedMessagesContentEntryEntity",
        {{"rawType", &Entity::rawType}, {"text", &Entity::text}, {"timestamp", &Entity::timestamp}});
    return schema;
}

const JSONKeyPathTable& Entity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("rawType", "type", &Entity::rawType),
        key("text", "text", &Entity::text),
        key("timestamp", "timestamp", &Entity::timestamp),
    };
    return table;
}

}  // namespace mirevan
