#include <Mirevan/Model/Entities/QZBotStatsEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

#include <algorithm>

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

float QZBotStatsEntity::progress() const {
    // In floating point: the milestones come from the server and their differences may not fit.
    const double span = static_cast<double>(nextLevelScore) - static_cast<double>(currentLevelScore);
    const double reached = static_cast<double>(score) - static_cast<double>(currentLevelScore);
    if (span <= 0) return reached >= 0 ? 1.0f : 0.0f;
    return static_cast<float>(std::clamp(reached / span, 0.0, 1.0));
}

std::string QZBotStatsEntity::formatted(std::int64_t score) {
    // The magnitude as unsigned, so that the smallest 64-bit value has one too.
    std::uint64_t magnitude =
        score < 0 ? 0 - static_cast<std::uint64_t>(score) : static_cast<std::uint64_t>(score);
    std::string digits = std::to_string(magnitude);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return score < 0 ? "-" + text : text;
}

}  // namespace mirevan
