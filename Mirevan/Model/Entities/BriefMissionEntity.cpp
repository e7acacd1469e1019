#include <Mirevan/Model/Entities/BriefMissionEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& BriefMissionEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::of<BriefMissionEntity>(
        "BriefMissionEntity",
        {{"duration", &BriefMissionEntity::duration},
         {"descriptionText", &BriefMissionEntity::descriptionText},
         {"givesPersonality", &BriefMissionEntity::givesPersonality},
         {"givesSkill", &BriefMissionEntity::givesSkill},
         {"iconUrl", &BriefMissionEntity::iconUrl},
         {"id_", &BriefMissionEntity::id_},
         {"progress", &BriefMissionEntity::progress},
         {"title", &BriefMissionEntity::title},
         {"trackId", &BriefMissionEntity::trackId}},
        "id_");
    return schema;
}

const JSONKeyPathTable& BriefMissionEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("duration", "duration", &BriefMissionEntity::duration),
        key("descriptionText", "description", &BriefMissionEntity::descriptionText),
        key("givesPersonality", "gives_personality", &BriefMissionEntity::givesPersonality),
        key("givesSkill", "gives_skill", &BriefMissionEntity::givesSkill),
        key("iconUrl", "track_image_url", &BriefMissionEntity::iconUrl),
        key("id_", "id", &BriefMissionEntity::id_),
        key("title", "title", &BriefMissionEntity::title),
        key("trackId", "track_id", &BriefMissionEntity::trackId),
    };
    return table;
}

}  // namespace mirevan
