#include <Mirevan/Model/Entities/QZBotStatsEntity.h>

#include <gtest/gtest.h>

#include <limits>

namespace mirevan {
namespace {

TEST(BotStatsFormattingTests, ScoresAreGroupedByThousandsAtAnySize) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {-1500, "-1,500"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& [score, text] : cases) EXPECT_EQ(QZBotStatsEntity::formatted(score), text);
}

TEST(BotStatsFormattingTests, ProgressIsTheShareOfTheLevelReached) {
    struct Case {
        std::int64_t score, current, next;
        float progress;
    };
    const Case cases[] = {
        {150, 100, 200, 0.5f},
        {100, 100, 200, 0.0f},
        {250, 100, 200, 1.0f},  // past the next milestone before the server moved the level
        {50, 100, 200, 0.0f},
        {100, 100, 100, 1.0f},  // the last level: nothing left to reach
        {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(),
         std::numeric_limits<std::int64_t>::max(), 1.0f},
    };
    for (const auto& c : cases) {
        QZBotStatsEntity stats;
        stats.score = c.score;
        stats.currentLevelScore = c.current;
        stats.nextLevelScore = c.next;
        EXPECT_FLOAT_EQ(stats.progress(), c.progress) << c.score << " in " << c.current << "..." << c.next;
    }
    QZBotStatsEntity stats;
    stats.score = 12500;
    stats.nextLevelScore = 20000;
    EXPECT_EQ(stats.formattedScore(), "12,500");
    EXPECT_EQ(stats.formattedNextScore(), "20,000");
}

}  // namespace
}  // namespace mirevan
