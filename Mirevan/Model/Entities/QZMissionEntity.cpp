#include <Mirevan/Model/Entities/QZMissionEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& QZMissionEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::of<QZMissionEntity>(
        "QZMissionEntity",
        {{"awardedPersonalities", &QZMissionEntity::awardedPersonalities},
         {"awardedSkills", &QZMissionEntity::awardedSkills},
         {"duration", &QZMissionEntity::duration},
         {"descriptionText", &QZMissionEntity::descriptionText},
         {"givesPersonality", &QZMissionEntity::givesPersonality},
         {"givesSkill", &QZMissionEntity::givesSkill},
         {"iconUrl", &QZMissionEntity::iconUrl},
         {"id", &QZMissionEntity::id},
         {"progress", &QZMissionEntity::progress},
         {"title", &QZMissionEntity::title},
         {"trackId", &QZMissionEntity::trackId},
         {"type", &QZMissionEntity::type}},
        "id");
    return schema;
}

const JSONKeyPathTable& QZMissionEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("awardedPersonalities", "awarded_personalities", &QZMissionEntity::awardedPersonalities),
        key("awardedSkills", "awarded_skills", &QZMissionEntity::awardedSkills),
        key("duration", "duration", &QZMissionEntity::duration),
        key("descriptionText", "description", &QZMissionEntity::descriptionText),
        key("givesPersonality", "gives_personality", &QZMissionEntity::givesPersonality),
        key("givesSkill", "gives_skill", &QZMissionEntity::givesSkill),
        key("iconUrl", "icon_url", &QZMissionEntity::iconUrl),
        key("id", "id", &QZMissionEntity::id),
        key("progress", "progress.type", &QZMissionEntity::progress),
        key("title", "title", &QZMissionEntity::title),
        key("trackId", "track_id", &QZMissionEntity::trackId),
        key("type", "mission_type", &QZMissionEntity::type),
    };
    return table;
}

}  // namespace mirevan
