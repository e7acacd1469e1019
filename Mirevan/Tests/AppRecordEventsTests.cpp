// The socket events whose bodies the app parses into records arrive from the local backend in the
// shape of their samples and parse with the network loader's parser.

#include "BotSyncFixture.h"

#include <Mirevan/Model/DTO/ChatSocketEvents.h>
#include <Mirevan/Model/DTO/FeaturePopupData.h>
#include <Mirevan/Model/DTO/RemoteSpeechProcessor.h>
#include <Mirevan/Networking/NetworkLoader/NetworkLoader.h>

#include <Backend/WireSamples.h>
#include <Core/JSONDecoder.h>

#include <functional>
#include <memory>
#include <optional>

using namespace mirevan;

namespace {

class AppRecordEventsTests : public BotSyncFixture {};

template <class T>
std::function<void(const QZResponseObject&)> parsesAs() {
    return [](const QZResponseObject& body) { NetworkLoader::parseJSON<T>(body); };
}

TEST_F(AppRecordEventsTests, eachBodyArrivesAsItsSampleAndParsesIntoItsRecord) {
    struct Row {
        const char* event;
        const char* record;
        std::function<void(const QZResponseObject&)> parse;
    };
    const Row rows[] = {
        {"navigation_popup", "FeaturePopupEventPayload", parsesAs<FeaturePopupEventPayload>()},
        {"advanced_ai_messages", "Chat.AdvancedAISocketClient.AvailableMessagesDTO",
         parsesAs<Chat::AdvancedAISocketClient::AvailableMessagesDTO>()},
        {"diary_unread_update", "DiaryUnreadStateRepository.UnreadState",
         parsesAs<DiaryUnreadStateRepository::UnreadState>()},
        {"voice_message_recognized", "RemoteSpeechProcessor.RecognizedMessage",
         parsesAs<RemoteSpeechProcessor::RecognizedMessage>()},
        {"save_chat_item_success", "ChatElement", nullptr},
    };
    auto owner = std::make_shared<int>(0);
    for (const auto& row : rows) {
        std::optional<platform::JSONValue> received;
        auto observation = client->bodySignalForEventName(row.event, owner)
                               .observeValues([&](const QZSocketClient::Payload& body) { received = *body; });
        chat.pushRecord(account.userId, row.event);
        ASSERT_TRUE(waitFor([&] { return received.has_value(); })) << row.event;
        EXPECT_EQ(*received, backend::wireSample(row.record)) << row.event;
        if (!row.parse) continue;
        auto document = std::make_shared<platform::JSONDocument>();
        document->root() = *received;
        EXPECT_NO_THROW(row.parse(QZResponseObject(std::shared_ptr<const platform::JSONDocument>(document))))
            << row.event;
    }
}

}  // namespace
