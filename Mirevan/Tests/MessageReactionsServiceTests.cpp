#include <Backend/ChatBackendReactions.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Model/Entities/QZMessageReactionEntity.h>
#include <Mirevan/Services/Sync/History/QZMessageReactionsService.h>
#include <Mirevan/Tests/ChatSocketFixture.h>
#include <stdexcept>

using namespace mirevan;
using nlohmann::json;

namespace {

class MessageReactionsServiceTests : public ChatSocketFixture {
protected:
    MessageReactionsServiceTests() : ChatSocketFixture(StoreAtStart::empty) {}

    void SetUp() override {
        connectAndStartSession();
        service = std::make_shared<QZMessageReactionsService>(client, storage);
        service->wakeUp();
    }

    void storeMessage(const std::string& serverId, std::int64_t shownReaction) {
        ASSERT_FALSE(await(storage->write([=](platform::db::DatabaseInstance& database) {
            auto message = std::make_shared<QZMessageEntity>();
            message->clientID = "client-" + serverId;
            message->serverID = serverId;
            message->performedMessageActions = shownReaction;
            database.add(message);
        })));
    }
    std::int64_t shownReaction(const std::string& serverId) {
        return database()
            ->objects<QZMessageEntity>()
            .where("serverID = %@", serverId)
            .first()
            ->performedMessageActions;
    }
    void push(const json& payload) { chat.push(account.userId, "message_reaction", payload.dump()); }

    std::shared_ptr<QZMessageReactionsService> service;
};

TEST_F(MessageReactionsServiceTests, aSentReactionGoesOutByItsWireNameAndIsStoredOnlyOnTheStoringPath) {
    EXPECT_FALSE(await(service->sendMessageAction(QZMessageActions::love, "m1", account.chatId)));
    EXPECT_EQ(
        received("message_reaction").at(0),
        json({{"addReaction", {{"message_id", "m1"}, {"reaction", "Love"}, {"chat_id", account.chatId}}}}));
    EXPECT_EQ(service->reactionForMessageId("m1"), 0);

    EXPECT_FALSE(await(service->addMessageAction(QZMessageActions::love, "m1", account.chatId)));
    EXPECT_EQ(service->reactionForMessageId("m1"), QZMessageActions::love);
    EXPECT_EQ(chat.reactions().reactions(account.userId).at("m1"), "Love");

    // A later reaction replaces the stored one.
    EXPECT_FALSE(await(service->addMessageAction(QZMessageActions::offensive, "m1", account.chatId)));
    EXPECT_EQ(service->reactionForMessageId("m1"), QZMessageActions::offensive);
    EXPECT_EQ(database()->objects<QZMessageReactionEntity>().count(), 1u);
}

TEST_F(MessageReactionsServiceTests, aRequestWithoutIdsFailsAtOnceAndAnUnknownReactionIsAProgrammingError) {
    for (const auto& [messageId, chatId] : {std::pair<std::string, std::string>{"", "c"}, {"m1", ""}}) {
        const auto error = await(service->addMessageAction(QZMessageActions::like, messageId, chatId));
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->is(kQZMessageReactionsErrorDomain, kQZMessageReactionsMissingIdError));
    }
    EXPECT_THROW(
        service->sendMessageAction(QZMessageActions::like | QZMessageActions::love, "m1", account.chatId),
        std::logic_error);
    EXPECT_THROW(service->sendMessageAction(0, "m1", account.chatId), std::logic_error);
    EXPECT_TRUE(received("message_reaction").empty());
}

TEST_F(MessageReactionsServiceTests, aRefusedReactionFailsWithTheServerErrorAndStoresNothing) {
    chat.reactions().rejectNextReactions(1);
    const auto error = await(service->addMessageAction(QZMessageActions::upvote, "m1", account.chatId));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->is(kQZSocketClientErrorDomain, kQZSocketServerErrorCode));
    EXPECT_EQ(service->reactionForMessageId("m1"), 0);
}

TEST_F(MessageReactionsServiceTests,
       aRemovalKeepsTheReactionUntilTheServerAcceptsItAndGivesItBackWhenRefused) {
    storeMessage("m1", QZMessageActions::funny);
    ASSERT_FALSE(await(service->addMessageAction(QZMessageActions::funny, "m1", account.chatId)));

    // The chat hides the reaction at once; the server refuses the removal.
    chat.reactions().rejectNextReactions(1);
    auto removal = service->removeMessageReactionForMessageId("m1");
    ASSERT_FALSE(await(storage->write([](platform::db::DatabaseInstance& database) {
        auto message = database.objects<QZMessageEntity>().where("serverID = %@", "m1").first();
        message->performedMessageActions = 0;
        database.add(message, platform::db::UpdatePolicy::update);
    })));
    EXPECT_TRUE(await(removal));
    EXPECT_EQ(service->reactionForMessageId("m1"), QZMessageActions::funny);
    EXPECT_EQ(shownReaction("m1"), QZMessageActions::funny);
    EXPECT_EQ(chat.reactions().reactions(account.userId).at("m1"), "Funny");

    // Accepted: the stored reaction goes.
    EXPECT_FALSE(await(service->removeMessageReactionForMessageId("m1")));
    EXPECT_EQ(received("message_reaction").back(), json({{"removeReaction", "m1"}}));
    EXPECT_FALSE(database()->object<QZMessageReactionEntity>(std::string("m1")));
    EXPECT_TRUE(chat.reactions().reactions(account.userId).empty());
}

TEST_F(MessageReactionsServiceTests,
       pushedReactionsAreStoredByNameAndAPushedRemovalKeepsTheEntityWithNoReaction) {
    struct Case {
        json payload;
        std::string messageId;
        std::optional<std::int64_t> stored;  // nullopt: no entity
    };
    const Case cases[] = {
        {{{"addReaction", {{"message_id", "p1"}, {"reaction", "Funny"}}}}, "p1", QZMessageActions::funny},
        {{{"addReaction", {{"message_id", "p2"}, {"reaction", "Shrug"}}}}, "p2", std::nullopt},
        {{{"removeReaction", "p3"}}, "p3", 0},
        {{{"addReaction", {{"message_id", "p4"}, {"reaction", "Like"}}}, {"removeReaction", "p4"}}, "p4", 0},
        {json::array({"addReaction"}), "p5", std::nullopt},
    };
    for (const auto& c : cases) push(c.payload);
    // Writes run in order: once the last marker is stored, every case before it is done.
    push({{"addReaction", {{"message_id", "marker"}, {"reaction", "Upvote"}}}});
    ASSERT_TRUE(waitFor([&] { return service->reactionForMessageId("marker") == QZMessageActions::upvote; }));

    for (const auto& c : cases) {
        const auto entity = database()->object<QZMessageReactionEntity>(c.messageId);
        ASSERT_EQ(entity != nullptr, c.stored.has_value()) << c.payload;
        if (entity) {
            EXPECT_EQ(entity->reaction, *c.stored) << c.payload;
        }
    }
}

TEST_F(MessageReactionsServiceTests, reactionsOfAHistoryPageAreStoredOverTheOnesBefore) {
    ASSERT_FALSE(await(service->persistReaction(QZMessageActions::like, "h1")));
    auto reaction = [](std::string id, std::int64_t value) {
        auto entity = std::make_shared<QZMessageReactionEntity>();
        entity->messageId = std::move(id);
        entity->reaction = value;
        return entity;
    };
    ASSERT_FALSE(await(service->handleMessageReactions(
        {reaction("h1", QZMessageActions::downvote), reaction("h2", QZMessageActions::love)})));
    EXPECT_EQ(service->reactionForMessageId("h1"), QZMessageActions::downvote);
    EXPECT_EQ(service->reactionForMessageId("h2"), QZMessageActions::love);
    EXPECT_EQ(QZMessageReactionsService::reactionForReactionString("Meaningless"),
              QZMessageActions::meaningless);
    EXPECT_EQ(QZMessageReactionsService::reactionForReactionString("love"), 0);
}

}  // namespace
