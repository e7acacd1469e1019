#pragma once

#include <Mirevan/Model/Entities/QZBadgeEntity.h>
#include <Mirevan/Model/Entities/QZBaseEntity.h>
#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/Link.h>
#include <ObjectStore/ObjectSchema.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan {

class QZBotStatsEntity : public platform::db::Model<QZBotStatsEntity, QZBaseEntity> {
public:
    std::int64_t score = 0;
    std::int64_t level = 0;
    std::int64_t currentLevelScore = 0;
    std::int64_t nextLevelScore = 0;
    platform::db::DatabaseList<QZBadgeEntity> achievements;
    std::int64_t dayCounter = 0;

    // How far the score has come from the current level's milestone towards the next one, from 0 to 1.
    float progress() const;
    std::string formattedScore() const { return formatted(score); }
    std::string formattedNextScore() const { return formatted(nextLevelScore); }
    // A score as shown to the user: decimal digits in groups of three, "12,345".
    static std::string formatted(std::int64_t score);

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;
};

}  // namespace mirevan
