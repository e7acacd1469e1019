#include <Mirevan/Model/Entities/TrackEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& TrackEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::of<TrackEntity>(
        "TrackEntity",
        {{"id", &TrackEntity::id},
         {"order", &TrackEntity::order},
         {"title", &TrackEntity::title},
         {"trackDescription", &TrackEntity::trackDescription},
         {"smallBackgroundUrl", &TrackEntity::smallBackgroundUrl},
         {"backgroundUrl", &TrackEntity::backgroundUrl},
         {"totalMissionsCount", &TrackEntity::totalMissionsCount},
         {"categoriesIds", &TrackEntity::categoriesIds},
         {"lastMissionsUpdate", &TrackEntity::lastMissionsUpdate}},
        "id");
    return schema;
}

const JSONKeyPathTable& TrackEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("id", "id", &TrackEntity::id),
        key("order", "order", &TrackEntity::order),
        key("title", "name", &TrackEntity::title),
        key("trackDescription", "description", &TrackEntity::trackDescription),
        key("smallBackgroundUrl", "small_background_url", &TrackEntity::smallBackgroundUrl),
        key("backgroundUrl", "background_url", &TrackEntity::backgroundUrl),
        key("totalMissionsCount", "total_missions_count", &TrackEntity::totalMissionsCount),
        key("categoriesIds", "categories_ids", &TrackEntity::categoriesIds),
        key("lastMissionsUpdate", "last_missions_update", &TrackEntity::lastMissionsUpdate),
    };
    return table;
}

}  // namespace mirevan
