#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include "Mirevan/Services/Sync/SendingMessage/QZMessageLaunchpad.h"

#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

using namespace mirevan;

namespace {

TEST(LaunchpadTests, EmptyLaunchpadProducesABlankMessage) {
    auto message = QZMessageLaunchpad::emptyLaunchpad().produceMessageForLaunch();
    EXPECT_TRUE(message->clientID.empty());
    EXPECT_FALSE(message->content);
}

TEST(LaunchpadTests, ChatLaunchpadGivesEveryMessageItsOwnClientId) {
    auto base = QZMessageLaunchpad::launchpadForChatId("chat-1", "user-1");
    auto withBot = base.launchpadWithStage(QZBlockMessageFactoryStage::stageWithBotIdOrVoskId("bot-1"));
    EXPECT_EQ(base.stages().size(), 1u);  // the launchpad it was made from is unchanged

    auto first = withBot.produceMessageForLaunch();
    auto second = withBot.produceMessageForLaunch();
    EXPECT_EQ(first->parentChatId, "chat-1");
    EXPECT_EQ(first->authorID, "user-1");
    EXPECT_EQ(first->botID, "bot-1");
    EXPECT_EQ(first->clientID.size(), 36u);
    EXPECT_NE(first->clientID, second->clientID);
}

TEST(LaunchpadTests, StagesCombineByTheMergeRules) {
    auto text = [](std::string value) {
        return [value](QZMessageEntity& message) {
            auto content = std::make_shared<QZMessageContentEntity>();
            content->text = value;
            message.content = content;
        };
    };
    auto message = QZMessageLaunchpad()
                       .launchpadWithBlockStage([](QZMessageEntity& m) { m.clientID = "FIRST"; })
                       .launchpadWithBlockStage([](QZMessageEntity& m) { m.clientID = "SECOND"; })
                       .launchpadWithBlockStage(text("early"))
                       .launchpadWithBlockStage(text("late"))
                       .launchpadWithBlockStage([](QZMessageEntity& m) {
                           auto content = std::make_shared<QZMessageContentEntity>();
                           content->type = 9;
                           content->duration = 4.5;
                           m.content = content;
                       })
                       .launchpadWithBlockStage([](QZMessageEntity& m) { m.isAdvancedAIRequested = true; })
                       .launchpadWithBlockStage([](QZMessageEntity& m) { m.isAdvancedAIRequested = false; })
                       .produceMessageForLaunch();

    EXPECT_EQ(message->clientID, "FIRST");
    ASSERT_TRUE(message->content);
    EXPECT_EQ(message->content->text, "late");
    EXPECT_EQ(message->content->type, 9);
    EXPECT_EQ(message->content->duration, 4.5);
    EXPECT_TRUE(message->isAdvancedAIRequested);  // a blank value set by a later stage is not carried over
}

TEST(LaunchpadTests, RecognizedVoicePhraseIsDatedWhenProduced) {
    platform::ManualClockScope clock;
    clock->advance(1000);
    auto launchpad = QZMessageLaunchpad().launchpadWithStageWithRecognizedVoicePhrase("hello there");
    clock->advance(5);
    auto message = launchpad.produceMessageForLaunch();
    ASSERT_TRUE(message->content);
    EXPECT_EQ(message->content->type, 6);
    EXPECT_EQ(message->content->text, "hello there");
    EXPECT_EQ(message->date, platform::Date::now());
}

}  // namespace
