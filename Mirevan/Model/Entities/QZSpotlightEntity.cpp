#include <Mirevan/Model/Entities/QZSpotlightEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& QZSpotlightEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::of<QZSpotlightEntity>(
        "QZSpotlightEntity",
        {{"currentMission", &QZSpotlightEntity::currentMission},
         {"type", &QZSpotlightEntity::type},
         {"lastUpdated", &QZSpotlightEntity::lastUpdated},
         {"id", &QZSpotlightEntity::id}},
        "id");
    return schema;
}

const JSONKeyPathTable& QZSpotlightEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("currentMission", "spotlight.current_mission", &QZSpotlightEntity::currentMission),
        key("type", "spotlight.meta.type", &QZSpotlightEntity::type),
        key("lastUpdated", "last_updated", &QZSpotlightEntity::lastUpdated),
    };
    return table;
}

}  // namespace mirevan
