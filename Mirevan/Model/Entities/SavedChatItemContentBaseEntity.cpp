#include <Mirevan/Model/Entities/SavedChatItemContentBaseEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

using Entity = SavedChatItemContentBaseEntity;

std::vector<platform::db::Property> Entity::properties() {
    return {{"id", &Entity::id},
            {"type", &Entity::type},
            {"caption", &Entity::caption},
            {"name", &Entity::name},
            {"timestamp", &Entity::timestamp},
            {"read", &Entity::read},
            {"imageUrlString", &Entity::imageUrlString}};
}

const platform::db::ObjectSchema& Entity::schema() {
    static const auto schema =
        platform::db::ObjectSchema::of<Entity>("SavedChatItemContentBaseEntity", properties(), "id");
    return schema;
}

const JSONKeyPathTable& Entity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("id", "id", &Entity::id),
        key("type", "type", &Entity::type),
        key("caption", "caption", &Entity::caption),
        key("name", "name", &Entity::name),
        key("timestamp", "timestamp", &Entity::timestamp),
        key("read", "read", &Entity::read),
        key("imageUrlString", "image_url", &Entity::imageUrlString),
    };
    return table;
}

}  // namespace mirevan
