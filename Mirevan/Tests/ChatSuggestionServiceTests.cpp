#include <Backend/ChatBackendReactions.h>
#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <Mirevan/Model/Entities/QZChatEntity.h>
#include <Mirevan/Networking/Socket/QZSyncService.h>
#include <Mirevan/Services/ChatElements/ChatElement.h>
#include <Mirevan/Services/ChatSuggestion/SuggestionService.h>
#include <Mirevan/Tests/ChatSocketFixture.h>

using namespace mirevan;
using namespace mirevan::ChatSuggestion;
using nlohmann::json;

namespace {

const SuggestionModel A{"a", "scenario-a", "Plan a trip"};
const SuggestionModel B{"b", "scenario-b", "Talk about music"};
const SuggestionModel C{"c", "scenario-c", "Tell a story"};

json listPayload(const std::vector<SuggestionModel>& models) {
    json list = json::array();
    for (const auto& m : models)
        list.push_back({{"id", m.suggestionId}, {"scenario_id", m.scenarioId}, {"name", m.name}});
    return {{"suggestions", list}};
}

class ChatSuggestionServiceTests : public ChatSocketFixture {
protected:
    ChatSuggestionServiceTests() : ChatSocketFixture(StoreAtStart::empty) {}

    void SetUp() override {
        connectAndStartSession();
        chat.reactions().setSuggestions(
            {{{"id", "a"}, {"scenario_id", "scenario-a"}, {"name", "Plan a trip"}},
             {{"id", "b"}, {"scenario_id", "scenario-b"}, {"name", "Talk about music"}},
             {{"id", "c"}, {"scenario_id", "scenario-c"}, {"name", "Tell a story"}}});
    }

    std::shared_ptr<SuggestionService> makeService() {
        return SuggestionService::make(client, syncState, defaults);
    }

    void storeChat() {
        ASSERT_FALSE(await(storage->write([id = account.chatId](platform::db::DatabaseInstance& database) {
            auto chat = std::make_shared<QZChatEntity>();
            chat->id = id;
            database.add(chat);
        })));
    }

    platform::MutableProperty<QZSyncState> syncState{QZSyncState::idle};
    std::shared_ptr<PersonalDefaultsStorage> defaults = std::make_shared<PersonalDefaultsStorage>();
};

TEST_F(ChatSuggestionServiceTests, theListIsAskedForOnEveryConnectionAndWithoutTheTopicsStartedBefore) {
    defaults->completedSuggestionIds.set({"b"});
    auto service = makeService();
    EXPECT_TRUE(service->suggestions().value().empty());

    syncState.setValue(QZSyncState::connected);
    ASSERT_TRUE(waitFor([&] { return !service->suggestions().value().empty(); }));
    EXPECT_EQ(service->suggestions().value(), (std::vector{A, C}));
    EXPECT_EQ(received("chat_suggestions_list").at(0), json::object());

    syncState.setValue(QZSyncState::connected);  // no change, no request
    syncState.setValue(QZSyncState::connecting);
    syncState.setValue(QZSyncState::connected);
    ASSERT_TRUE(waitFor([&] { return received("chat_suggestions_list").size() == 2; }));

    // Made while connected: asks at once.
    auto later = makeService();
    ASSERT_TRUE(waitFor([&] { return received("chat_suggestions_list").size() == 3; }));
}

TEST_F(ChatSuggestionServiceTests, aPushedListThatDoesNotDecodeKeepsTheTopicsShown) {
    auto service = makeService();
    for (const json& bad : {json({{"topics", json::array()}}),
                            json({{"suggestions", json::array({{{"id", "x"}}})}}), json::array()}) {
        service->parseSuggestions(listPayload({A, B}));
        service->parseSuggestions(bad);
        EXPECT_EQ(service->suggestions().value(), (std::vector{A, B})) << bad;
    }
}

TEST_F(ChatSuggestionServiceTests, aStartedTopicIsSentOnceAndNeverShownAgain) {
    auto service = makeService();
    service->parseSuggestions(listPayload({A, B, C}));
    service->startSuggestion("a", "scenario-a", "Plan a trip");  // no chat stored: nothing at all
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_TRUE(received("start_chat_suggestion").empty());
    EXPECT_EQ(service->suggestions().value().size(), 3u);

    storeChat();
    service->startSuggestion("a", "scenario-a", "Plan a trip");
    EXPECT_EQ(service->suggestions().value(), (std::vector{B, C}));
    EXPECT_EQ(defaults->completedSuggestionIds.value(), std::set<std::string>{"a"});
    ASSERT_TRUE(waitFor([&] { return chat.reactions().startedSuggestions().size() == 1; }));
    EXPECT_EQ(json::parse(chat.reactions().startedSuggestions()[0]), json({{"id", "a"},
                                                                           {"scenario_id", "scenario-a"},
                                                                           {"chat_id", account.chatId},
                                                                           {"name", "Plan a trip"}}));

    chat.push(account.userId, "chat_suggestions_list", listPayload({A, B}).dump());
    ASSERT_TRUE(waitFor([&] { return service->suggestions().value() == std::vector{B}; }));
}

TEST_F(ChatSuggestionServiceTests, markingAllAsReadAddsTheShownTopicsToTheSeenOnes) {
    auto service = makeService();
    defaults->readSuggestionIds.set({"old"});
    service->markAllAsRead();
    EXPECT_EQ(defaults->readSuggestionIds.value(), std::set<std::string>{"old"});

    service->parseSuggestions(listPayload({A, C}));
    service->markAllAsRead();
    EXPECT_EQ(defaults->readSuggestionIds.value(), (std::set<std::string>{"old", "a", "c"}));
}

TEST(ChatElementTests, theTimestampNeedsMillisecondsAndANumericZoneOffset) {
    json element = {{"id", "e1"},
                    {"chat_id", "c1"},
                    {"type", "song"},
                    {"name", "Lullaby"},
                    {"timestamp", "2026-01-01T12:00:00.500+0200"}};
    const auto decoded = ChatElementsService::ChatElement::decode(element);
    EXPECT_EQ(decoded.chatId, "c1");
    EXPECT_EQ(decoded.type, "song");
    EXPECT_DOUBLE_EQ(decoded.timestamp.timeIntervalSince1970(), 1767261600.5);

    element["timestamp"] = "2026-01-01T12:00:00+0200";
    EXPECT_ANY_THROW(ChatElementsService::ChatElement::decode(element));
}

}  // namespace
