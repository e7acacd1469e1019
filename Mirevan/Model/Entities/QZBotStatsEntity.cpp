#include <Mirevan/Model/Entities/QZBotStatsEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& QZBotStatsEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::embedded<QZBotStatsEntity>(
        "QZBotStatsEntity", {{"score", &QZBotStatsEntity::score},
                             {"level", &QZBotStatsEntity::level},
                             {"currentLevelScore", &QZBotStatsEntity::currentLevelScore},
                             {"nextLevelScore", &QZBotStatsEntity::nextLevelScore},
                             {"achievements", &QZBotStatsEntity::achievements},
                             {"dayCounter", &QZBotStatsEntity::dayCounter}});
    return schema;
}

const JSONKeyPathTable& QZBotStatsEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("score", "score", &QZBotStatsEntity::score),
        key("level", "current_level.level_index", &QZBotStatsEntity::level),
        key("currentLevelScore", "current_level.score_milestone", &QZBotStatsEntity::currentLevelScore),
        key("nextLevelScore", "next_level.score_milestone", &QZBotStatsEntity::nextLevelScore),
        key("achievements", "achievements", &QZBotStatsEntity::achievements),
        key("dayCounter", "day_counter", &QZBotStatsEntity::dayCounter),
    };
    return table;
}

}  // namespace mirevan
