#include <Backend/ChatBackendReactions.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ReactionBarController.h>
#include <Mirevan/GeneralEntities/Chat/Model/MessageReactionsManager.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Services/Session/QZSettingsService.h>
#include <Mirevan/Services/Sync/History/QZMessageReactionsService.h>
#include <Mirevan/Tests/ChatListTestItems.h>
#include <Mirevan/Tests/ChatSocketFixture.h>

using namespace mirevan;
using namespace mirevan::Chat;

namespace {
namespace ChatReactionsTesting {

class MessageReactionsManagerTests : public ChatSocketFixture {
protected:
    MessageReactionsManagerTests() : ChatSocketFixture(StoreAtStart::empty) {}

    void SetUp() override {
        connectAndStartSession();
        service = std::make_shared<QZMessageReactionsService>(client, storage);
        service->wakeUp();
        manager = std::make_shared<MessageReactionsManager>(settings, service, storage, account.chatId);
        manager->onShowMotivationAlert = [this] { ++alerts; };
        ASSERT_FALSE(await(storage->write([](platform::db::DatabaseInstance& database) {
            auto message = std::make_shared<QZMessageEntity>();
            message->clientID = "client-m1";
            message->serverID = "m1";
            database.add(message);
        })));
    }
    std::int64_t shown() {
        auto db = database();
        db->refresh();
        return db->objects<QZMessageEntity>().where("serverID = %@", "m1").first()->performedMessageActions;
    }
    // Whether the stored message comes to show `reaction`.
    bool comesToShow(std::int64_t reaction) {
        return waitFor([&] { return shown() == reaction; });
    }
    // Lets every answer sent before land: the socket answers in order. A change that should not come
    // is checked after it.
    void settle() {
        ASSERT_FALSE(await(service->sendMessageAction(QZMessageActions::like, "barrier", account.chatId)));
        ASSERT_FALSE(await(storage->write([](platform::db::DatabaseInstance&) {})));
    }

    std::shared_ptr<QZSettingsService> settings = std::make_shared<QZSettingsService>();
    std::shared_ptr<QZMessageReactionsService> service;
    std::shared_ptr<MessageReactionsManager> manager;
    int alerts = 0;
};

}  // namespace ChatReactionsTesting
}  // namespace

using namespace ChatReactionsTesting;

TEST_F(MessageReactionsManagerTests, AReactionIsShownOnceTheServerAcceptsIt) {
    chat.reactions().rejectNextReactions(1);
    manager->updateReaction(QZMessageActions::upvote, "m1");
    settle();
    EXPECT_EQ(shown(), 0);

    manager->updateReaction(QZMessageActions::upvote, "m1");
    EXPECT_TRUE(comesToShow(QZMessageActions::upvote));
    EXPECT_EQ(chat.reactions().reactions(account.userId).at("m1"), "Upvote");
}

TEST_F(MessageReactionsManagerTests, ARefusedRemovalKeepsTheReactionAndAnAcceptedOneTakesItOff) {
    manager->updateReaction(QZMessageActions::love, "m1");
    ASSERT_TRUE(comesToShow(QZMessageActions::love));

    chat.reactions().rejectNextReactions(1);
    manager->updateReaction(0, "m1");
    // Not even for a moment: a write the manager queued at once would land before this one.
    ASSERT_FALSE(await(storage->write([](platform::db::DatabaseInstance&) {})));
    EXPECT_EQ(shown(), QZMessageActions::love);
    settle();
    EXPECT_EQ(shown(), QZMessageActions::love);
    EXPECT_EQ(chat.reactions().reactions(account.userId).at("m1"), "Love");

    manager->updateReaction(0, "m1");
    EXPECT_TRUE(comesToShow(0));
    EXPECT_EQ(chat.reactions().reactions(account.userId).count("m1"), 0u);
}

TEST_F(MessageReactionsManagerTests, TheMotivationAlertFollowsAnAddedReactionOnly) {
    const bool hintNeeded = settings->isFeedbackHintNeeded();
    manager->updateReaction(QZMessageActions::funny, "m1");
    ASSERT_TRUE(comesToShow(QZMessageActions::funny));
    manager->updateReaction(0, "m1");
    ASSERT_TRUE(comesToShow(0));
    EXPECT_EQ(alerts, hintNeeded ? 1 : 0);
    // A message this device does not store gets no alert and no record.
    manager->updateReaction(QZMessageActions::funny, "unknown");
    settle();
    EXPECT_EQ(alerts, hintNeeded ? 1 : 0);
}

TEST(ReactionBarControllerTests, TheControlsFollowTheNewestUnreactedBotMessageAndTheUsersTaps) {
    const auto bot = [](const std::string& id) { return makeChatItem(ChatListTesting::bot(id)); };
    const auto user = [](const std::string& id) { return makeChatItem(ChatListTesting::user(id)); };
    ReactionBarController bar;
    int rebuilds = 0;
    bar.needItemsUpdate = [&rebuilds] { ++rebuilds; };

    // Newest from the user: no controls until a tap.
    bar.update({bot("b1"), user("u1")});
    EXPECT_EQ(bar.reactionMessageId(), std::nullopt);
    bar.hide();
    EXPECT_EQ(rebuilds, 0);
    EXPECT_EQ(bar.select("b1"), "b1");

    // A newest bot message resets the selection to itself; one already reacted shows none.
    bar.update({bot("b1"), user("u1"), bot("b2")});
    EXPECT_EQ(bar.reactionMessageId(), "b2");
    auto reacted = ChatListTesting::bot("b3");
    reacted.reaction = DialogMessage::Reaction::love;
    bar.update({bot("b2"), makeChatItem(reacted)});
    EXPECT_EQ(bar.reactionMessageId(), std::nullopt);

    // Tapping toggles; another message takes the controls.
    bar.update({bot("b2"), bot("b4")});
    EXPECT_EQ(bar.select("b4"), std::nullopt);
    EXPECT_EQ(bar.select("b4"), "b4");
    EXPECT_EQ(bar.select("b2"), "b2");
    // The same newest message again changes nothing, the selection included.
    bar.update({bot("b2"), bot("b4")});
    EXPECT_EQ(bar.reactionMessageId(), "b2");

    bar.hide();
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(bar.reactionMessageId(), std::nullopt);
    // The automatic choice does not come back for the same newest message.
    bar.update({bot("b2"), bot("b4")});
    EXPECT_EQ(bar.reactionMessageId(), std::nullopt);
}
