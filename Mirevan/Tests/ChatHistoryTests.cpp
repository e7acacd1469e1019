#include "ChatSocketFixture.h"

#include <Backend/ChatBackendReactions.h>

#include <Mirevan/Model/Entities/QZMappingError.h>
#include <Mirevan/Model/Entities/QZMessageReactionEntity.h>
#include <Mirevan/Services/Sync/History/QZChatHistorySyncHandler.h>

#include <Core/JSONDecoder.h>

using namespace mirevan;

namespace {

struct HistoryOutcome {
    bool done = false;
    std::optional<bool> haveMore;
    std::optional<platform::ErrorObject> error;
};

class ChatHistoryTests : public ChatSocketFixture {
protected:
    ChatHistoryTests() : ChatSocketFixture(StoreAtStart::profileAndChat) {}
    void SetUp() override { connectAndStartSession(); }

    // Seeds the backend's chat with bot messages "s1"… dated one minute apart.
    void seedServer(int count) {
        for (int i = 1; i <= count; ++i)
            chat.addMessage(account.userId,
                            serverMessage("s" + std::to_string(i), iso(kDay + 60 * i)).dump());
    }

    HistoryOutcome await(const platform::SignalProducer<bool, platform::ErrorObject>& load) {
        HistoryOutcome outcome;
        load.subscribeNext([&](bool more) { outcome.haveMore = more; },
                           [&](platform::ErrorObject error) {
                               outcome.error = std::move(error);
                               outcome.done = true;
                           },
                           [&] { outcome.done = true; });
        EXPECT_TRUE(waitFor([&] { return outcome.done; }));
        return outcome;
    }

    QZChatHistorySyncHandler handler() { return QZChatHistorySyncHandler(account.chatId, client, storage); }
};

}  // namespace

TEST_F(ChatHistoryTests, pagesBackwardsUntilTheServerHasNoOlderMessages) {
    seedServer(5);
    auto history = handler();

    const auto newest = history.loadWithLimit(3, std::nullopt);
    const auto first = await(newest);
    ASSERT_FALSE(first.error) << first.error->localizedDescription();
    EXPECT_EQ(first.haveMore, true);
    EXPECT_EQ(received("history").at(0), json({{"chat_id", account.chatId}, {"limit", 3}}));
    EXPECT_EQ(storedClientIds(), (std::vector<std::string>{"C-s3", "C-s4", "C-s5"}));
    EXPECT_EQ(await(newest).haveMore, true) << "a later subscriber gets the same outcome";
    EXPECT_EQ(received("history").size(), 1u) << "without a second request";

    const auto older = await(history.loadWithLimit(3, "s3"));
    EXPECT_EQ(older.haveMore, false);
    EXPECT_EQ(received("history").at(1),
              json({{"chat_id", account.chatId}, {"limit", 3}, {"last_message_id", "s3"}}));
    EXPECT_EQ(storedClientIds(), (std::vector<std::string>{"C-s1", "C-s2", "C-s3", "C-s4", "C-s5"}));
    const auto bot = database()->object<QZMessageEntity>("C-s1");
    EXPECT_EQ(bot->serverID, "s1");
    EXPECT_EQ(bot->status, 5);
    EXPECT_EQ(bot->parentChat.get()->id, account.chatId);
}

TEST_F(ChatHistoryTests, aPageRemovesWhatTheServerNoLongerHoldsInItsRangeButKeepsUnsentOwnMessages) {
    seedServer(3);  // s1..s3, the newest page reaches up to now
    store({storedMessage("deleted on the server", kDay + 90, QZMessageEntity::authorshipBot, 5, "gone"),
           storedMessage("own, not yet sent", kDay + 150, QZMessageEntity::authorshipOwn, 0),
           storedMessage("own, failed", kDay + 170, QZMessageEntity::authorshipOwn, 4),
           storedMessage("before the range", kDay + 30, QZMessageEntity::authorshipBot, 5, "old")});

    const auto outcome = await(handler().loadWithLimit(10, std::nullopt));
    ASSERT_FALSE(outcome.error);

    EXPECT_EQ(storedClientIds(), (std::vector<std::string>{"C-s1", "C-s2", "C-s3", "before the range",
                                                           "own, failed", "own, not yet sent"}));
}

TEST_F(ChatHistoryTests, messagesConfirmedOrReceivedWhileThePageIsAwaitedStay) {
    seedServer(3);
    struct Case {
        const char* name;
        std::int64_t storedAt;  // minutes after the start of the seeded range
    };
    // Within the page's range, and before it (where a page that does not join the stored
    // conversation rebuilds it).
    const Case cases[] = {{"inside the range", 2}, {"before the range", -10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store({storedMessage("own, delivered earlier", kDay + 60 * c.storedAt - 1,
                             QZMessageEntity::authorshipOwn, 3, "x0")});
        // The page is asked for while sends are held back, so its answer comes later.
        sessionStarted = false;
        const auto load = handler().loadWithLimit(10, std::nullopt);
        store({storedMessage("own, confirmed meanwhile", kDay + 60 * c.storedAt,
                             QZMessageEntity::authorshipOwn, 3, "x1"),
               storedMessage("bot, pushed meanwhile", kDay + 60 * c.storedAt + 1,
                             QZMessageEntity::authorshipBot, 5, "x2")});
        sessionStarted = true;
        client->sessionStateDidChange(true);
        ASSERT_FALSE(await(load).error);

        EXPECT_EQ(storedClientIds(),
                  (std::vector<std::string>{"C-s1", "C-s2", "C-s3", "bot, pushed meanwhile",
                                            "own, confirmed meanwhile"}))
            << "what the server no longer holds goes; what came after the request stays";
        write([](platform::db::DatabaseInstance& database) {
            database.remove(database.objects<QZMessageEntity>());
        });
    }
}

TEST_F(ChatHistoryTests, pagesFollowTheMessagesTimesWhateverFormTheirDatesAreWrittenIn) {
    // Dates of whole seconds are written without a fraction, as the app writes them.
    static const platform::ISO8601DateFormatter wholeSeconds;
    chat.addMessage(account.userId,
                    serverMessage("early", wholeSeconds.string(platform::Date(kDay + 300))).dump());
    chat.addMessage(account.userId, serverMessage("late", iso(kDay + 300.5)).dump());
    ASSERT_FALSE(await(handler().loadWithLimit(10, std::nullopt)).error);

    ASSERT_FALSE(await(handler().loadWithLimit(1, std::nullopt)).error);
    EXPECT_EQ(received("history").size(), 2u);
    EXPECT_EQ(storedClientIds(), (std::vector<std::string>{"C-early", "C-late"}))
        << "the newest page holds the later message, and the earlier one is outside its range";
}

TEST_F(ChatHistoryTests, aPageThatDoesNotJoinTheStoredConversationReplacesItButNeverDropsUnsentOwnMessages) {
    seedServer(6);
    struct Case {
        const char* name;
        std::int64_t newestStatus;  // of the stored message dated before the page
        bool storeIsRebuilt;
    };
    const Case cases[] = {
        {"newest delivered message before the page", 3, true},
        {"no delivered message stored", 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write([](platform::db::DatabaseInstance& database) {
            database.remove(database.objects<QZMessageEntity>());
        });
        store({storedMessage("own, delivered", kDay - 600, QZMessageEntity::authorshipOwn, c.newestStatus,
                             "x1"),
               storedMessage("bot, read", kDay - 900, QZMessageEntity::authorshipBot, 5, "x0"),
               storedMessage("own, pending", kDay - 300, QZMessageEntity::authorshipOwn, 0)});

        ASSERT_FALSE(
            await(handler().loadWithLimit(2, std::nullopt)).error);  // s5, s6: from after "own, delivered"

        const auto ids = storedClientIds();
        const std::vector<std::string> rebuilt{"C-s5", "C-s6", "own, pending"};
        const std::vector<std::string> joined{"C-s5", "C-s6", "bot, read", "own, delivered", "own, pending"};
        EXPECT_EQ(ids, c.storeIsRebuilt ? rebuilt : joined);
    }
}

TEST_F(ChatHistoryTests, anEmptyChatStoresNothingAndRemovesNothing) {
    store({storedMessage("own, pending", kDay, QZMessageEntity::authorshipOwn, 0),
           storedMessage("bot", kDay - 60, QZMessageEntity::authorshipBot, 3, "b")});
    const auto outcome = await(handler().loadWithLimit(20, std::nullopt));
    EXPECT_EQ(outcome.haveMore, false);
    EXPECT_EQ(storedClientIds(), (std::vector<std::string>{"bot", "own, pending"}));
}

TEST_F(ChatHistoryTests, reactionsOfAPageAreStoredAndTakenUpByItsMessages) {
    auto reaction = std::make_shared<QZMessageReactionEntity>();
    reaction->messageId = "s1";
    reaction->reaction = QZMessageActions::love;
    write([&](platform::db::DatabaseInstance& database) {
        database.add(reaction, platform::db::UpdatePolicy::update);
    });
    seedServer(1);

    ASSERT_FALSE(await(handler().loadWithLimit(5, std::nullopt)).error);
    EXPECT_EQ(database()->object<QZMessageEntity>("C-s1")->performedMessageActions, QZMessageActions::love);
}

TEST_F(ChatHistoryTests, reactionsTheServerHoldsComeWithThePageAndMarkItsMessages) {
    seedServer(2);
    chat.reactions().setReaction(account.userId, "s2", "Funny");

    ASSERT_FALSE(await(handler().loadWithLimit(5, std::nullopt)).error);
    EXPECT_EQ(database()->object<QZMessageReactionEntity>("s2")->reaction, QZMessageActions::funny);
    EXPECT_EQ(database()->object<QZMessageEntity>("C-s2")->performedMessageActions, QZMessageActions::funny);
    EXPECT_EQ(database()->object<QZMessageEntity>("C-s1")->performedMessageActions, 0);
}

TEST_F(ChatHistoryTests, failuresEndTheLoadAndStoreNothing) {
    seedServer(2);
    struct Case {
        const char* name;
        std::string chatId;
        std::optional<std::string> lastMessageId;
        std::string expectedDomain;
    };
    const Case cases[] = {
        {"the server refuses an unknown chat", "no such chat", std::nullopt,
         std::string(kQZSocketClientErrorDomain)},
        {"the server refuses an unknown message", account.chatId, "no such message",
         std::string(kQZSocketClientErrorDomain)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome =
            await(QZChatHistorySyncHandler(c.chatId, client, storage).loadWithLimit(5, c.lastMessageId));
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->domain(), c.expectedDomain);
        EXPECT_FALSE(outcome.haveMore);
    }

    auto malformed = serverMessage("s3", iso(kDay + 500));
    malformed["meta"]["timestamp"] = "yesterday";
    chat.addMessage(account.userId, malformed.dump());
    const auto outcome = await(handler().loadWithLimit(5, std::nullopt));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->domain(), kQZJSONAdapterErrorDomain);
    EXPECT_EQ(storedClientIds(), std::vector<std::string>{});
}

TEST(ChatHistoryResponseTests, anAnswerThatDoesNotFitThePageIsAMappingErrorNamingTheKey) {
    struct Case {
        const char* payload;
        const char* where;
    };
    const Case cases[] = {
        {R"([])", "object"},
        {R"({"more": "perhaps"})", "more"},
        {R"({"more": 1})", "more"},
        {R"({"messages": {}})", "messages"},
        {R"({"from": "not a date"})", "from"},
        {R"({"to": 1e300})", "to"},
        {R"({"limit": 1e300})", "limit"},
        {R"({"limit": -1})", "limit"},
        {R"({"limit": true})", "limit"},
        {R"({"days": [{"id": "d1", "last_updated": "soon"}]})", "days[0].last_updated"},
        {R"({"days": [{"id": "d1"}, {"id": 7}]})", "days[1].id"},
        {R"({"days": ["d1"]})", "days[0]"},
        {R"({"message_reactions": [7]})", "message_reactions"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        try {
            QZChatHistoryResponse::fromJSON(nlohmann::json::parse(c.payload));
            ADD_FAILURE() << "mapped";
        } catch (const platform::ErrorObject& error) {
            EXPECT_NE(error.localizedDescription().find(c.where), std::string::npos)
                << error.localizedDescription();
        }
    }
    const auto page = QZChatHistoryResponse::fromJSON(nlohmann::json::parse(
        R"({"more": true, "from": "2025-12-01T10:00:00.000Z", "limit": 2, "days": [{"id": "d1", "last_updated": "2026-12-01T00:00:00.000Z"}]})"));
    EXPECT_TRUE(page.haveMore);
    EXPECT_EQ(page.from, platform::Date(1764583200));
    EXPECT_FALSE(page.to);
    EXPECT_EQ(page.messagesJSON->size(), 0u);
    EXPECT_EQ(page.dayTids.at(0).id, "d1");
}

TEST_F(ChatHistoryTests, onlyTheNewestDispatcherHearsUnsolicitedPagesWhileEachGetsItsOwnAnswer) {
    seedServer(2);
    const auto first = QZChatHistoryEventDispatcher::make(account.chatId, client);
    const auto second = QZChatHistoryEventDispatcher::make(account.chatId, client);
    std::vector<std::string> heard;
    first->serverPushedEvents().observeValues([&](const auto&) { heard.push_back("first"); });
    second->serverPushedEvents().observeValues(
        [&](const auto& page) { heard.push_back("second " + std::to_string(page->limit)); });

    std::optional<std::size_t> firstCount, secondCount;
    const auto firstLoad = first->loadWithLimit(1, std::nullopt);
    const auto secondLoad = second->loadWithLimit(2, std::nullopt);
    firstLoad.startWithValues([&](const auto& page) { firstCount = page->messagesJSON->size(); });
    secondLoad.startWithValues([&](const auto& page) { secondCount = page->messagesJSON->size(); });
    ASSERT_TRUE(waitFor([&] { return firstCount && secondCount; }));
    EXPECT_EQ(*firstCount, 1u);
    EXPECT_EQ(*secondCount, 2u);
    EXPECT_TRUE(heard.empty()) << "answers to requests are not published as pushes";

    chat.push(account.userId, "history", R"({"more": false, "messages": [], "limit": 7})");
    chat.push(account.userId, "history", R"({"messages": 12})");  // does not map: logged and dropped
    chat.push(account.userId, "history", R"({"more": false, "messages": [], "limit": 8})");
    ASSERT_TRUE(waitFor([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard, (std::vector<std::string>{"second 7", "second 8"}));
}

namespace {

// A page mapped with the coding layer, which fails with its decoding error rather than an error object.
struct CodedPage {
    std::int64_t more = 0;  // the server sends a Boolean here

    template <class Coder>
    void coding(Coder& c) {
        c("more", more);
    }
    static CodedPage fromJSON(const platform::JSONValue& payload) {
        return platform::JSONDecoder().decodeValue<CodedPage>(payload);
    }
};

class CodedPageDispatcher final : public QZTokenizedEventDispatcher<CodedPage> {
public:
    static std::shared_ptr<CodedPageDispatcher> make(std::string chatId,
                                                     std::shared_ptr<QZSocketClient> client) {
        std::shared_ptr<CodedPageDispatcher> dispatcher(
            new CodedPageDispatcher(std::move(chatId), std::move(client)));
        dispatcher->wakeUp();
        return dispatcher;
    }
    std::string eventName() const override { return "history"; }
    platform::JSONValue additionalEventParameters() const override { return {{"chat_id", chatId_}}; }

private:
    CodedPageDispatcher(std::string chatId, std::shared_ptr<QZSocketClient> client)
        : QZTokenizedEventDispatcher(std::move(client)), chatId_(std::move(chatId)) {}
    std::string chatId_;
};

}  // namespace

TEST_F(ChatHistoryTests, anAnswerTheCodingLayerRefusesEndsTheLoadWithAnErrorNamingTheKey) {
    seedServer(1);
    const auto dispatcher = CodedPageDispatcher::make(account.chatId, client);
    std::optional<platform::ErrorObject> error;
    bool ended = false;
    dispatcher->loadWithParameters().subscribeNext([](const auto&) {},
                                                   [&](platform::ErrorObject failure) {
                                                       error = std::move(failure);
                                                       ended = true;
                                                   },
                                                   [&] { ended = true; });
    ASSERT_TRUE(waitFor([&] { return ended; }));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), kQZJSONAdapterErrorDomain);
    EXPECT_NE(error->localizedDescription().find("more"), std::string::npos) << error->localizedDescription();
}
