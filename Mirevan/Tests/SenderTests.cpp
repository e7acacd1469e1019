#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Model/Entities/QZUserProfileEntity.h>
#include <Mirevan/Services/Chat/MessageSender.h>
#include <Mirevan/Services/Entities/QZPersistenceService.h>
#include <Mirevan/Tests/SessionTestSupport.h>

#include <ObjectStore/DatabaseInstance.h>
#include <Reactive/CurrentValueSubject.h>

using namespace mirevan;

namespace {

struct PickedOption : Chat::ChatInputWidgetResponseProtocol {
    std::string widgetId() const override { return "widget-7"; }
    void fill(Chat::InputWidget::ResponseBuilder& builder) const override {
        builder.message().widgetResponse->pickedSelectItemID = "option-2";
    }
};

class SenderTests : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        identity->setUser(credentials("user-1"));
        identity->currentUserProfile();
        persistence = std::make_shared<QZPersistenceService>(
            std::shared_ptr<QZEntityStorageService>(storage_.get(), [](auto*) {}));
        persistence->setQueryMessageSend([this] { ++storedNotices; });
        sender = std::make_unique<Chat::MessageSender>(
            QZMessageLaunchpad::launchpadForChatId("chat-1", "user-1"), persistence, settings, "bot-1",
            platform::AnyPublisher<bool>(prompt));
    }

    // The stored messages, oldest first, once `count` of them are stored.
    std::vector<std::shared_ptr<QZMessageEntity>> stored(std::size_t count) {
        EXPECT_TRUE(platform::RunLoop::main()->runUntil(
            [&] { return storedNotices >= static_cast<int>(count); }, 10));
        return mainDatabase()
            ->objects<QZMessageEntity>()
            .sorted({{"date", true}, {"dateOrder", true}})
            .toVector();
    }

    platform::CurrentValueSubject<bool> prompt{true};
    std::shared_ptr<QZPersistenceService> persistence;
    std::unique_ptr<Chat::MessageSender> sender;
    int storedNotices = 0;
};

TEST_F(SenderTests, TextIsStoredTrimmedAsAPendingOwnMessage) {
    sender->sendText("  hello\n  world \n");
    auto messages = stored(1);
    ASSERT_EQ(messages.size(), 1u);
    const auto& message = *messages[0];
    EXPECT_EQ(message.content->text, "hello\n  world");
    EXPECT_EQ(message.content->type, 0);
    EXPECT_EQ(message.status, 0);
    EXPECT_EQ(message.authorship, QZMessageEntity::authorshipOwn);
    EXPECT_EQ(message.botID, "bot-1");
    EXPECT_EQ(message.parentChatId, "chat-1");
    EXPECT_FALSE(message.clientID.empty());
}

TEST_F(SenderTests, TextIsStoredBeforeSendTextReturns) {
    // The app may be killed as soon as the input is cleared: nothing may wait for a later turn.
    sender->sendText("kept");
    EXPECT_EQ(storedNotices, 1);
    const auto messages = mainDatabase()->objects<QZMessageEntity>().toVector();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->content->text, "kept");
}

TEST_F(SenderTests, SkippedWidgetIsAnsweredByTheNextTextOnly) {
    settings->setLastSkippedWidgetId("widget-3");
    sender->sendPhoto({});
    sender->sendText("next");
    sender->sendText("after");
    auto messages = stored(3);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_FALSE(messages[0]->widgetResponse);
    ASSERT_TRUE(messages[1]->widgetResponse);
    EXPECT_EQ(messages[1]->widgetResponse->widgetID, "widget-3");
    EXPECT_TRUE(messages[1]->widgetResponse->skipped);
    EXPECT_EQ(messages[1]->widgetResponse->id, "m-" + messages[1]->clientID);
    EXPECT_FALSE(messages[2]->widgetResponse);
    EXPECT_FALSE(settings->lastSkippedWidgetId());
}

TEST_F(SenderTests, MediaMessagesWaitForTheirUpload) {
    sender->sendPhoto({});
    sender->sendVoiceMessage({*platform::URL::parse("file:///tmp/records/voice-1.m4a"), 3.5});
    auto messages = stored(2);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0]->status, 2);
    EXPECT_EQ(messages[0]->content->type, 2);
    EXPECT_EQ(messages[0]->content->text, "Photo");
    ASSERT_TRUE(messages[0]->imagesUploadingDescriptor);
    ASSERT_EQ(messages[0]->imagesUploadingDescriptor->images.size(), 1u);
    EXPECT_EQ(messages[0]->imagesUploadingDescriptor->images[0]->localIdentifier, "");

    EXPECT_EQ(messages[1]->status, 2);
    EXPECT_EQ(messages[1]->content->type, 9);
    EXPECT_EQ(messages[1]->content->duration, 3.5);
    ASSERT_TRUE(messages[1]->voiceMessageUploadingDescriptor);
    EXPECT_EQ(messages[1]->voiceMessageUploadingDescriptor->localURLLastPathComponent, "voice-1.m4a");
}

TEST_F(SenderTests, WidgetAnswerAndAdvancedAIFlagAsOfTheCall) {
    prompt.send(false);  // no current prompt: ask for the advanced AI
    platform::RunLoop::main()->runUntilIdle();
    sender->sendWidgetResponse(PickedOption());
    prompt.send(true);
    platform::RunLoop::main()->runUntilIdle();
    sender->sendText("plain");
    auto messages = stored(2);
    ASSERT_EQ(messages.size(), 2u);
    ASSERT_TRUE(messages[0]->widgetResponse);
    EXPECT_EQ(messages[0]->widgetResponse->widgetID, "widget-7");
    EXPECT_EQ(messages[0]->widgetResponse->pickedSelectItemID, "option-2");
    EXPECT_TRUE(messages[0]->isAdvancedAIRequested);
    EXPECT_FALSE(messages[1]->isAdvancedAIRequested);
}

}  // namespace
