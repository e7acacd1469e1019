#include <Analytics/Analytics.h>
#include <Backend/ChatBackendReactions.h>
#include <Mirevan/GeneralEntities/Chat/MessageRerollController.h>
#include <Mirevan/Tests/ChatSocketFixture.h>

using namespace mirevan;
using namespace mirevan::Chat;
using nlohmann::json;
using Model = DialogMessage::Model;

namespace {

class RecordingAnalytics final : public AnalyticsOutput {
public:
    void track(const AnalyticsEvent& event) override { events.push_back(event); }
    void setUserProperties(const std::map<std::string, std::optional<std::string>>&) override {}
    void identify(const std::optional<std::string>&) override {}
    std::vector<AnalyticsEvent> events;
};

Model botText(std::string serverId, std::string text,
              std::optional<Model::RerollState> state = Model::RerollState::initial) {
    Model model;
    model.id = "client-" + serverId;
    model.serverId = std::move(serverId);
    model.author = Model::Author::bot;
    DialogMessage::TextContentModel content;
    content.attributedText.string = std::move(text);
    model.content = content;
    model.rerollState = state;
    return model;
}

class MessageRerollControllerTests : public ChatSocketFixture {
protected:
    MessageRerollControllerTests() : ChatSocketFixture(StoreAtStart::empty) {}

    void SetUp() override {
        connectAndStartSession();
        Analytics::reset();
        Analytics::addOutput(analytics);
        controller = std::make_shared<MessageRerollController>(client, account.chatId);
        controller->needItemsUpdate = [this](std::exception_ptr error) { updates.push_back(error); };
        client->addHandlerToEventNamed("message", pushedOwner,
                                       [this](const json& message) { pushed.push_back(message); });
    }
    void TearDown() override { Analytics::reset(); }

    // Sends a text over the channel and returns the bot's answer the backend pushes.
    json botAnswer(const std::string& text) {
        client->sendEvent("message",
                          {{"meta", {{"client_token", "C-" + text}, {"chat_id", account.chatId}}},
                           {"content", {{"type", "text"}, {"text", text}}}},
                          [](const QZSocketAnswer&) {});
        EXPECT_TRUE(waitFor([&] { return !pushed.empty(); }));
        json answer = pushed.back();
        pushed.clear();
        return answer;
    }

    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<MessageRerollController> controller;
    std::vector<std::exception_ptr> updates;
    std::shared_ptr<int> pushedOwner = std::make_shared<int>(0);
    std::vector<json> pushed;
};

TEST_F(MessageRerollControllerTests, onlyTheLastDialogMessageCanBeTheTargetAndOnlyAnUnmarkedBotText) {
    auto withRemembered = botText("b", "hi");
    withRemembered.rememberedMemoryItemId = MemoryItemID{};
    auto blocked = botText("b", "hi");
    blocked.sensitiveContentState =
        SensitiveContentState::blocked(SensitiveContentState::BlockMode::popupUnlock);
    auto hidesInput = botText("b", "hi");
    hidesInput.isInputHidden = true;
    auto voice = botText("b", "hi");
    voice.content = DialogMessage::VoiceContentModel{
        DialogMessage::VoiceContentModel::Local{*platform::URL::parse("file:///v.m4a")}, 2};
    auto image = botText("b", "hi");
    image.content = DialogMessage::ImageContentModel{};
    auto user = botText("u", "hi");
    user.author = Model::Author::user;
    const ServiceMessage::Model service{"s", "Today", {}};

    struct Case {
        const char* name;
        std::vector<ChatMessageItem> items;
        bool eligible;
    };
    const Case cases[] = {
        {"bot text", {botText("a", "one"), botText("b", "two")}, true},
        {"service line after it", {botText("b", "two"), service}, true},
        {"user's message last", {botText("b", "two"), user}, false},
        {"no reroll type", {botText("b", "two", std::nullopt)}, false},
        {"remembered item", {withRemembered}, false},
        {"blocked", {blocked}, false},
        {"hides the input", {hidesInput}, false},
        {"voice", {voice}, false},
        {"image", {image}, false},
        {"empty chat", {}, false},
    };
    for (const auto& c : cases) {
        controller->update({botText("old", "before")});
        controller->setHidden(true);
        controller->update(c.items);
        EXPECT_EQ(controller->messageToReroll().has_value(), c.eligible) << c.name;
        if (c.eligible) {
            EXPECT_EQ(controller->messageToReroll()->serverId, "b") << c.name;
        }
        EXPECT_FALSE(controller->isHidden()) << c.name;
    }
}

TEST_F(MessageRerollControllerTests, aRerollRollsUntilTheNewAnswerIsSeenNotUntilTheRequestEnds) {
    const json answer = botAnswer("hello");
    const std::string id = answer["id"];
    const auto original = botText(id, answer["content"]["text"].get<std::string>());
    controller->update({original});

    controller->rerollMessage(id);
    EXPECT_EQ(controller->control(original),
              (MessageRerollControl{id, MessageRerollControl::Action::rollNext, true}));
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_FALSE(updates[0]);
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0], (AnalyticsEvent{"Re-roll button tapped", {{"direction", "forward"}}}));

    // The backend answers the request and sends the new answer under the same id.
    ASSERT_TRUE(waitFor([&] { return !pushed.empty(); }));
    EXPECT_EQ(received("reroll").at(0), json({{"message_id", id}, {"chat_id", account.chatId}}));
    EXPECT_EQ(pushed[0]["id"], id);
    EXPECT_EQ(pushed[0]["reroll_type"], "reroll");
    clock->advance(MessageRerollController::kTimeout);
    EXPECT_EQ(controller->isRollingMessageId(), id);  // an answered request does not end the rolling state

    controller->update({original});
    EXPECT_EQ(controller->isRollingMessageId(), id);
    controller->update(
        {botText(id, pushed[0]["content"]["text"].get<std::string>(), Model::RerollState::reroll)});
    EXPECT_FALSE(controller->isRollingMessageId());
    EXPECT_EQ(updates.size(), 1u);
}

TEST_F(MessageRerollControllerTests, withoutAnAnswerTheRollingStateEndsAfterSixSecondsWithATimeOut) {
    chat.reactions().setIgnoresRerolls(true);
    controller->update({botText("b1", "hi")});
    controller->rerollMessage("b1");
    ASSERT_TRUE(waitFor([&] { return received("reroll").size() == 1; }));

    clock->advance(MessageRerollController::kTimeout - 0.1);
    EXPECT_EQ(controller->isRollingMessageId(), "b1");
    clock->advance(0.1);
    EXPECT_FALSE(controller->isRollingMessageId());
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_THROW(std::rethrow_exception(updates[1]), RerollTimeoutError);
}

TEST_F(MessageRerollControllerTests, anErrorAnswerEndsTheRollingStateWithTheError) {
    controller->update({botText("unknown-to-the-server", "hi")});
    controller->rerollMessage("unknown-to-the-server");
    ASSERT_TRUE(waitFor([&] { return updates.size() == 2; }));
    EXPECT_FALSE(controller->isRollingMessageId());
    EXPECT_THROW(std::rethrow_exception(updates[1]), platform::ErrorObject);
    clock->advance(MessageRerollController::kTimeout);
    EXPECT_EQ(updates.size(), 2u);
}

TEST_F(MessageRerollControllerTests, afterTheLastRerollTheControlStepsBack) {
    controller->update({botText("b1", "hi", Model::RerollState::lastReroll)});
    EXPECT_EQ(controller->control(botText("b1", "hi")).action, MessageRerollControl::Action::returnToInitial);
    controller->rerollMessage("b1");
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].properties.at("direction"), AnalyticsValue("backward"));
}

TEST_F(MessageRerollControllerTests, aStaleTargetIsNotRerolledAndANewTargetEndsTheRollingState) {
    controller->update({botText("b1", "hi")});
    controller->rerollMessage("b1");
    controller->setHidden(true);
    controller->update({botText("b1", "hi"), botText("b2", "next")});
    EXPECT_FALSE(controller->isRollingMessageId());
    EXPECT_FALSE(controller->isHidden());

    controller->rerollMessage("b1");
    EXPECT_FALSE(controller->isRollingMessageId());
    ASSERT_TRUE(waitFor([&] { return received("reroll").size() == 1; }));
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(received("reroll").size(), 1u);
    EXPECT_EQ(analytics->events.size(), 1u);
}

}  // namespace
