#include <Mirevan/Model/Entities/SavedChatItemContentBaseEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

using ContentBase = SavedChatItemContentBaseEntity;

std::vector<platform::db::Property> ContentBase::properties() {
    return {{"id", &ContentBase::id},
            {"type", &ContentBase::type},
            {"caption", &ContentBase::caption},
            {"name", &ContentBase::name},
            {"timestamp", &ContentBase::timestamp},
            {"read", &ContentBase::read},
            {"imageUrlString", &ContentBase::imageUrlString}};
}

const platform::db::ObjectSchema& ContentBase::schema() {
    static const auto schema =
        platform::db::ObjectSchema::of<ContentBase>("SavedChatItemContentBaseEntity", properties(), "id");
    return schema;
}

const JSONKeyPathTable& ContentBase::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("id", "id", &ContentBase::id),
        key("type", "type", &ContentBase::type),
        key("caption", "caption", &ContentBase::caption),
        key("name", "name", &ContentBase::name),
        key("timestamp", "timestamp", &ContentBase::timestamp),
        key("read", "read", &ContentBase::read),
        key("imageUrlString", "image_url", &ContentBase::imageUrlString),
    };
    return table;
}

}  // namespace mirevan
