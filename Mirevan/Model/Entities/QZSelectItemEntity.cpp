#include <Mirevan/Model/Entities/QZSelectItemEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& QZSelectItemEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::embedded<QZSelectItemEntity>(
        "QZSelectItemEntity", {{"id", &QZSelectItemEntity::id},
                               {"title", &QZSelectItemEntity::title},
                               {"sticky", &QZSelectItemEntity::sticky},
                               {"imageURL", &QZSelectItemEntity::imageURL},
                               {"score", &QZSelectItemEntity::score},
                               {"action", &QZSelectItemEntity::action}});
    return schema;
}

const JSONKeyPathTable& QZSelectItemEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("id", "id", &QZSelectItemEntity::id),
        key("title", "title", &QZSelectItemEntity::title),
        key("sticky", "sticky", &QZSelectItemEntity::sticky),
        key("imageURL", "image_url", &QZSelectItemEntity::imageURL),
        key("score", "score", &QZSelectItemEntity::score),
        named("action", "action.type", &QZSelectItemEntity::action,
              QZStringToSelectItemActionTransformerName),
    };
    return table;
}

}  // namespace mirevan
