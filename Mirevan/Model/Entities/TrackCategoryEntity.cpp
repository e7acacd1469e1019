#include <Mirevan/Model/Entities/TrackCategoryEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& TrackCategoryEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::of<TrackCategoryEntity>(
        "TrackCategoryEntity", {{"id", &TrackCategoryEntity::id}, {"title", &TrackCategoryEntity::title}},
        "id");
    return schema;
}

const JSONKeyPathTable& TrackCategoryEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("id", "id", &TrackCategoryEntity::id),
        key("title", "title", &TrackCategoryEntity::title),
    };
    return table;
}

}  // namespace mirevan
