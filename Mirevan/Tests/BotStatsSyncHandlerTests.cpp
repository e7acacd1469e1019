#include "BotSyncFixture.h"

#include <Mirevan/Model/Entities/QZBadgeEntity.h>
#include <Mirevan/Model/Entities/QZBotEntity.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Services/Entities/QZEntityMapperService.h>
#include <Mirevan/Services/Sync/Bots/BotNotification.h>
#include <Mirevan/Services/Sync/Bots/QZBotStatsSyncHandler.h>

#include <Core/CodingError.h>
#include <Reactive/Sink.h>

#include <tuple>

using namespace mirevan;
using nlohmann::json;

namespace {

class BotStatsSyncHandlerTests : public BotSyncFixture {
protected:
    void SetUp() override {
        BotSyncFixture::SetUp();
        auto bot = std::make_shared<QZBotEntity>();
        bot->id = "b-1";
        auto message = std::make_shared<QZMessageEntity>();
        message->clientID = "C-1";
        storage
            ->write([bot, message](platform::db::DatabaseInstance& database) {
                database.add(bot);
                database.add(message);
            })
            .start();
        ASSERT_TRUE(waitFor([] { return database()->objects<QZMessageEntity>().size() == 1; }));

        handler = std::make_shared<QZBotStatsSyncHandler>(client, storage,
                                                          std::make_shared<QZEntityMapperService>());
        handler->wakeUp();
        subscription = handler->botNotificationsBatchPublisher() |
                       platform::sink([this](std::vector<BotNotification> batch) {
                           batches.push_back(std::move(batch));
                       });
    }

    static json stats(std::int64_t score, json achievements = json::array()) {
        return {{"score", score},
                {"current_level", {{"level_index", 3}, {"score_milestone", 100}}},
                {"next_level", {{"score_milestone", 250}}},
                {"achievements", std::move(achievements)},
                {"day_counter", 4}};
    }
    std::shared_ptr<QZBotStatsEntity> storedStats() {
        auto bot = database()->object<QZBotEntity>(std::string("b-1"));
        return bot ? bot->stats.get() : nullptr;
    }
    std::int64_t grantedScore() {
        return database()->object<QZMessageEntity>(std::string("C-1"))->grantedScore;
    }
    // Pushes a stats event that carries notifications and waits for its batch.
    void pushStatsAndWait(json payload) {
        const auto before = batches.size();
        payload["notifications"] = json::array();
        push("personal_bot_stats", payload);
        ASSERT_TRUE(waitFor([&] { return batches.size() > before; }));
    }

    std::shared_ptr<QZBotStatsSyncHandler> handler;
    std::vector<std::vector<BotNotification>> batches;
    platform::AnyCancellable subscription;
};

}  // namespace

TEST_F(BotStatsSyncHandlerTests, statsReplaceTheBotsStatsUpsertItsBadgesAndCreditTheMessage) {
    pushStatsAndWait({{"message_client_token", "C-1"},
                      {"score_granted", 10},
                      {"stats", stats(40, json::array({{{"id", "first-chat"}, {"title", "First chat"}}}))}});
    auto saved = storedStats();
    ASSERT_TRUE(saved);
    EXPECT_EQ(std::tuple(saved->score, saved->level, saved->currentLevelScore, saved->nextLevelScore,
                         saved->dayCounter),
              std::tuple(40, 3, 100, 250, 4));
    EXPECT_EQ(grantedScore(), 10);

    // An empty token credits no message; a known badge is updated, not added again.
    pushStatsAndWait({{"message_client_token", ""},
                      {"score_granted", 99},
                      {"stats", stats(55, json::array({{{"id", "first-chat"}, {"title", "Renamed"}}}))}});
    EXPECT_EQ(storedStats()->score, 55);
    EXPECT_EQ(grantedScore(), 10);
    const auto badges = database()->objects<QZBadgeEntity>().toVector();
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_EQ(badges[0]->title, "Renamed");
}

TEST_F(BotStatsSyncHandlerTests, moodReplacesTheBotsMoodAndOnlyObjectsCount) {
    push("bot_mood", json::array({1, 2}));
    push(
        "bot_mood",
        {{"mood", {{"happiness_level", 7}, {"title", "Cheerful"}, {"title_with_name", "Mira is cheerful"}}}});
    ASSERT_TRUE(waitFor([&] {
        auto bot = database()->object<QZBotEntity>(std::string("b-1"));
        return bot && bot->mood && bot->mood.get()->moodTitle == "Cheerful";
    }));
    auto mood = database()->object<QZBotEntity>(std::string("b-1"))->mood.get();
    EXPECT_EQ(mood->hapinness, 7);
    EXPECT_EQ(mood->namedMoodTitle, "Mira is cheerful");
    EXPECT_TRUE(LogRecorder::startingWith(logs->warnings(), "error").empty());
}

TEST_F(BotStatsSyncHandlerTests, anEventThatDoesNotMapIsLoggedAndLaterEventsStillCount) {
    push("personal_bot_stats", {{"score_granted", "ten"}, {"stats", stats(1)}});
    push("bot_mood", {{"mood", {{"happiness_level", "very"}}}});
    push("bot_mood", {{"other", 1}});
    ASSERT_TRUE(waitFor(
        [&] { return LogRecorder::startingWith(logs->warnings(), "error syncing bot ").size() == 3; }));
    EXPECT_EQ(LogRecorder::startingWith(logs->warnings(), "error syncing bot stats ").size(), 1u);
    EXPECT_EQ(LogRecorder::startingWith(logs->warnings(), "error syncing bot mood ").size(), 2u);

    pushStatsAndWait({{"message_client_token", "C-1"}, {"score_granted", 5}, {"stats", stats(70)}});
    EXPECT_EQ(storedStats()->score, 70);
    push("bot_mood", {{"mood", {{"title", "Calm"}}}});
    ASSERT_TRUE(
        waitFor([&] { return database()->object<QZBotEntity>(std::string("b-1"))->mood.get() != nullptr; }));
}

TEST_F(BotStatsSyncHandlerTests, eachNotificationsArrayBecomesOneBatchOfWhatDecodes) {
    const json levelUp = {{"type", "level_up"}, {"level", 5}, {"next_level_xp", 900}};
    const json reward = {{"type", "reward"},
                         {"reward", {{"type", "info"}, {"description", "A gift"}, {"action_title", "Open"}}}};
    push("personal_bot_stats", {{"stats", stats(1)}});  // no notifications: no batch
    push("personal_bot_stats",
         {{"stats", stats(2)},
          {"notifications",
           json::array({levelUp,
                        {{"type", "confetti"}},
                        reward,
                        {{"type", "level_up"}, {"level", "five"}, {"next_level_xp", 900}}})}});
    ASSERT_TRUE(waitFor([&] { return !batches.empty(); }));
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0].size(), 2u);
    EXPECT_EQ(std::get<LevelUpNotification>(batches[0][0].value).level, 5);
    EXPECT_EQ(std::get<RewardNotification>(batches[0][1].value).description, "A gift");
    const auto failures = LogRecorder::startingWith(logs->warnings(), "Failed to parse bot notification: ");
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[1].find("'level'"), std::string::npos) << failures[1];  // the key that failed

    // A subscriber sees only what comes after it; an empty array still makes a (empty) batch.
    std::vector<std::size_t> lateSizes;
    auto late =
        handler->botNotificationsBatchPublisher() |
        platform::sink([&](std::vector<BotNotification> batch) { lateSizes.push_back(batch.size()); });
    pushStatsAndWait({{"stats", stats(3)}});
    EXPECT_EQ(lateSizes, std::vector<std::size_t>{0});
}

TEST(BotNotificationDecodingTests, eachElementDecodesWholeOrFails) {
    enum class Outcome { levelUp, reward, decodingError, unknownType };
    struct Case {
        const char* name;
        json element;
        Outcome outcome;
    };
    const json popup = {
        {"title", "Coins"}, {"description", "Spend them"}, {"icon_url", "not a url"}, {"action_title", "OK"}};
    const json card = {{"id", "card-1"}};
    auto rewardOf = [](json reward) {
        reward["description"] = "Well done";
        reward["action_title"] = "Claim";
        return json{{"type", "reward"}, {"reward", reward}};
    };
    const Case cases[] = {
        {"level up with extra keys",
         {{"type", "level_up"}, {"level", 5}, {"next_level_xp", 900}, {"extra", true}},
         Outcome::levelUp},
        {"level up without its level",
         {{"type", "level_up"}, {"next_level_xp", 900}},
         Outcome::decodingError},
        {"unknown type", {{"type", "confetti"}}, Outcome::unknownType},
        {"reward without its object", {{"type", "reward"}}, Outcome::decodingError},
        {"reward that is null", {{"type", "reward"}, {"reward", nullptr}}, Outcome::decodingError},
        {"info with a null icon", rewardOf({{"type", "info"}, {"icon_url", nullptr}}), Outcome::reward},
        {"unknown reward", rewardOf({{"type", "hug"}}), Outcome::unknownType},
        {"explain popup", rewardOf({{"type", "explain_popup"}, {"popup", popup}}), Outcome::reward},
        {"explain popup without popup", rewardOf({{"type", "explain_popup"}}), Outcome::decodingError},
        {"currency",
         rewardOf({{"type", "virtual_currency"},
                   {"popup", popup},
                   {"currency_earn", {{"coins_count", 5}, {"gems_count", 1}}}}),
         Outcome::reward},
        {"card level as number",
         rewardOf({{"type", "personality_card"},
                   {"levels", 3},
                   {"personality_card_reward",
                    {{"default_variant", card}, {"possible_exchanges", json::array()}}}}),
         Outcome::decodingError},
    };
    for (const auto& c : cases) {
        Outcome outcome;
        try {
            const auto notification = BotNotification::decode(c.element);
            outcome = std::holds_alternative<LevelUpNotification>(notification.value) ? Outcome::levelUp
                                                                                      : Outcome::reward;
        } catch (const platform::DecodingError&) {
            outcome = Outcome::decodingError;
        } catch (const BotNotificationDecodeError&) {
            outcome = Outcome::unknownType;
        }
        EXPECT_EQ(outcome, c.outcome) << c.name;
    }
}

TEST(BotNotificationDecodingTests, aCardRewardsLevelIsADecimalTextAndOtherwiseZero) {
    const std::pair<const char*, std::int64_t> levels[] = {
        {"3", 3},   {"+4", 4}, {"-2", -2}, {"", 0},
        {"abc", 0}, {" 3", 0}, {"3 ", 0},  {"99999999999999999999", 0}};
    for (const auto& [text, expected] : levels) {
        const json element = {{"type", "reward"},
                              {"reward",
                               {{"type", "personality_card"},
                                {"levels", text},
                                {"description", "d"},
                                {"action_title", "a"},
                                {"personality_card_reward",
                                 {{"default_variant", {{"id", "c-1"}}},
                                  {"possible_exchanges", json::array({{{"id", "c-2"}}})}}}}}};
        const auto reward = std::get<RewardNotification>(BotNotification::decode(element).value);
        const auto& cards = std::get<RewardNotificationType::PersonalityCards>(reward.type.kind);
        EXPECT_EQ(cards.level, expected) << text;
        EXPECT_EQ(cards.reward.cards.size(), 1u);
    }
}
