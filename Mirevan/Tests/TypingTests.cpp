#include "ChatSocketFixture.h"

#include <Mirevan/Services/Chat/TypingController.h>

#include <Reactive/Sink.h>

using namespace mirevan;

namespace {

class TypingTests : public ChatSocketFixture {
protected:
    TypingTests() : ChatSocketFixture(StoreAtStart::empty) {}
    void SetUp() override { connectAndStartSession(); }
};

}  // namespace

TEST_F(TypingTests, theUserTypingIsToldAtMostOnceASecond) {
    const auto controller = Chat::TypingController::make(client);
    std::vector<double> signalled;
    auto subscription = Chat::TypingController::typingSignal() |
                        platform::sink([&](platform::Void) { signalled.push_back(clock->uptime()); });

    for (int keystroke = 0; keystroke <= 10; ++keystroke) {
        controller->userDidType();
        clock->advance(0.3);
    }

    ASSERT_EQ(signalled.size(), 3u);
    EXPECT_NEAR(signalled[0], 0.0, 1e-9);
    EXPECT_NEAR(signalled[1], 1.2, 1e-9);
    EXPECT_NEAR(signalled[2], 2.4, 1e-9);
    ASSERT_TRUE(waitFor([&] { return received("text_input_detected").size() == 3; }));
    EXPECT_EQ(received("text_input_detected")[0], json::object());
}

TEST_F(TypingTests, theBotTypingIndicatorLastsFiveSecondsAfterTheLastStartTypingEvent) {
    const auto controller = Chat::TypingController::make(client);
    int changes = 0;
    controller->onBotTypingChanged = [&] { ++changes; };
    const auto startTyping = [&] { chat.push(account.userId, "start_typing", R"({"chat_id": "any"})"); };

    startTyping();
    ASSERT_TRUE(waitFor([&] { return changes == 1; }));
    EXPECT_TRUE(controller->showTyping());
    clock->advance(4);
    startTyping();
    ASSERT_TRUE(waitFor([&] { return changes == 2; }));
    clock->advance(4.9);
    EXPECT_TRUE(controller->showTyping());
    clock->advance(0.1);
    EXPECT_FALSE(controller->showTyping());
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(controller->typingTimer, nullptr);

    // The chat screen switches the indicator off itself when the bot's message arrives.
    startTyping();
    ASSERT_TRUE(waitFor([&] { return changes == 4; }));
    controller->setShowTyping(false);
    clock->advance(5);
    EXPECT_EQ(changes, 4);
}
