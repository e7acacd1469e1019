#include "BotSyncFixture.h"

#include <Mirevan/Model/Entities/QZBotEntity.h>
#include <Mirevan/Model/Entities/QZUserProfileEntity.h>
#include <Mirevan/Services/Sync/Bots/QZBotSyncService.h>
#include <Mirevan/Services/Sync/Bots/QZUserProfileSyncService.h>

using namespace mirevan;
using nlohmann::json;

namespace {

class BotSyncServiceTests : public BotSyncFixture {
protected:
    void SetUp() override {
        BotSyncFixture::SetUp();
        botSync = std::make_shared<QZBotSyncService>(client, persistence, [this] { return namedBotId; });
        botSync->wakeUp();
        profileSync = std::make_shared<QZUserProfileSyncService>(client, persistence);
        profileSync->wakeUp();
    }

    std::vector<std::pair<std::string, std::string>> storedBots() {
        std::vector<std::pair<std::string, std::string>> bots;
        for (const auto& bot : database()->objects<QZBotEntity>().toVector())
            bots.emplace_back(bot->id, bot->name.value_or(""));
        return bots;
    }
    // Pushes a bot and waits until the store holds `expected`.
    bool pushBotAndWait(const json& bot, const std::vector<std::pair<std::string, std::string>>& expected) {
        push("bot", bot);
        return waitFor([&] { return storedBots() == expected; });
    }

    std::optional<std::string> namedBotId;
    std::shared_ptr<QZBotSyncService> botSync;
    std::shared_ptr<QZUserProfileSyncService> profileSync;
};

}  // namespace

TEST_F(BotSyncServiceTests, thePersonalBotIsUpdatedInPlaceAndABotOfAnotherIdIsNeverAdded) {
    ASSERT_TRUE(pushBotAndWait({{"id", "b-1"}, {"name", "Mira"}}, {{"b-1", "Mira"}}));
    ASSERT_TRUE(
        pushBotAndWait({{"id", "b-1"}, {"name", "Nova"}, {"stats", {{"score", 40}}}}, {{"b-1", "Nova"}}));
    const auto stats = QZBotEntity::myPersonalBot()->stats.get();
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->score, 40);

    push("bot", {{"id", "b-2"}, {"name", "Stranger"}});
    push("bot", json::array(
                    {{{"id", "b-9"}}, {{"id", "b-1"}, {"name", "Ivy"}}}));  // only the personal bot of a list
    ASSERT_TRUE(waitFor([&] { return storedBots() == decltype(storedBots()){{"b-1", "Ivy"}}; }));
    EXPECT_EQ(LogRecorder::startingWith(logs->warnings(), "ignoring bot that is not the personal bot").size(),
              1u);
}

TEST_F(BotSyncServiceTests, theBotTheSessionNamedReplacesAStaleStoredBot) {
    ASSERT_TRUE(pushBotAndWait({{"id", "b-old"}, {"name", "Mira"}}, {{"b-old", "Mira"}}));
    namedBotId = "b-new";

    push("bot", {{"id", "b-old"}, {"name", "Stale"}});
    ASSERT_TRUE(pushBotAndWait({{"id", "b-new"}, {"name", "Nova"}}, {{"b-new", "Nova"}}));
    EXPECT_EQ(QZBotEntity::myPersonalBot()->id, "b-new");
}

TEST_F(BotSyncServiceTests, aBotThatDoesNotMapIsLoggedWithItsPayloadAndChangesNothing) {
    ASSERT_TRUE(pushBotAndWait({{"id", "b-1"}, {"name", "Mira"}}, {{"b-1", "Mira"}}));
    const json broken = {{"id", "b-1"}, {"name", 42}};
    push("bot", broken);
    ASSERT_TRUE(
        waitFor([&] { return !LogRecorder::startingWith(logs->warnings(), "error syncing").empty(); }));
    EXPECT_EQ(LogRecorder::startingWith(logs->warnings(), "error syncing"),
              std::vector<std::string>{"error syncing bot " + broken.dump()});

    // Later events still arrive.
    ASSERT_TRUE(pushBotAndWait({{"id", "b-1"}, {"name", "Nova"}}, {{"b-1", "Nova"}}));
}

TEST_F(BotSyncServiceTests, everyPushedProfileIsStoredAndEachOutcomeLogged) {
    const json profiles = json::array(
        {{{"id", account.userId}, {"first_name", "Alex"}}, {{"id", "u-other"}, {"first_name", "Sam"}}});
    push("user_profile", profiles);
    ASSERT_TRUE(waitFor([&] { return database()->objects<QZUserProfileEntity>().size() == 2; }));
    EXPECT_EQ(QZUserProfileEntity::objectForPrimaryKey("u-other")->firstName, "Sam");

    const json broken = {{"id", account.userId}, {"first_name", 7}};
    push("user_profile", broken);
    ASSERT_TRUE(
        waitFor([&] { return !LogRecorder::startingWith(logs->warnings(), "error syncing").empty(); }));
    EXPECT_EQ(LogRecorder::startingWith(logs->warnings(), "error syncing"),
              std::vector<std::string>{"error syncing user profile " + broken.dump()});
    EXPECT_EQ(LogRecorder::startingWith(logs->infos(), "successfully synced user profile: "),
              std::vector<std::string>{"successfully synced user profile: " + profiles.dump()});
    EXPECT_EQ(QZUserProfileEntity::objectForPrimaryKey(account.userId)->firstName, "Alex");
}
