#include "BotSyncFixture.h"

#include <Mirevan/GeneralEntities/Chat/AdvancedAIRippleLayers.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/DisplayManagerFactory.h>
#include <Mirevan/GeneralEntities/Chat/MessageMediaPreviewService.h>
#include <Mirevan/GeneralEntities/Chat/MessageModelBuilder.h>
#include <Mirevan/GeneralEntities/Chat/VoiceInputDetectController.h>
#include <Mirevan/Model/Entities/QZMediaPreviewEntity.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Networking/ServerAccessTracker.h>

#include <UI/Kit/CAShapeLayer.h>

#include <set>
#include <tuple>

using namespace mirevan;
using nlohmann::json;

namespace {

// How one preview producer ended.
struct PreviewOutcome {
    bool done = false;
    std::vector<std::string> keys;
    std::optional<platform::ErrorObject> error;
};

class MessageMediaPreviewServiceTests : public BotSyncFixture {
protected:
    void SetUp() override {
        BotSyncFixture::SetUp();
        QZHTTPClient::Dependencies dependencies;
        dependencies.session = {[this] { return account.userId; },       [this] { return account.authToken; },
                                [] { return std::string("device-1"); },  [] {},
                                std::make_shared<ServerAccessTracker>(), std::string()};
        dependencies.baseURL = [this] { return *platform::URL::parse(server.apiURL()); };
        dependencies.unityContentVersion = [] { return std::string("1"); };
        service = std::make_shared<Chat::MessageMediaPreviewService>(
            std::make_shared<QZHTTPClient>(dependencies), storage);
    }

    PreviewOutcome await(const platform::SignalProducer<std::string, platform::ErrorObject>& producer) {
        PreviewOutcome outcome;
        producer.start([&outcome](platform::Event<std::string, platform::ErrorObject> event) {
            if (event.isValue())
                outcome.keys.push_back(event.get());
            else if (event.kind() == platform::Event<std::string, platform::ErrorObject>::Kind::failed)
                outcome.error = event.error();
            if (event.isTerminating()) outcome.done = true;
        });
        EXPECT_TRUE(waitFor([&] { return outcome.done; }));
        return outcome;
    }
    static platform::URL url(const std::string& text) { return *platform::URL::parse(text); }
    std::size_t storedPreviews() { return database()->objects<QZMediaPreviewEntity>().size(); }

    std::shared_ptr<Chat::MessageMediaPreviewService> service;
};

}  // namespace

TEST_F(MessageMediaPreviewServiceTests, aPreviewIsStoredUnderTheAskedLinkAndFoundThereNextTime) {
    const std::string link = "https://example.org/article?id=7";
    auto first = await(service->loadPreview(url(link)));
    ASSERT_FALSE(first.error);
    EXPECT_EQ(first.keys, std::vector<std::string>{link});
    auto stored = database()->object<QZMediaPreviewEntity>(link);
    ASSERT_TRUE(stored);  // although the server called it link + "?canonical=1"
    EXPECT_EQ(std::tuple(stored->mediaType, stored->title, stored->siteName),
              std::tuple(std::int64_t{4}, std::optional<std::string>("Title of " + link),
                         std::optional<std::string>("Example")));

    auto second = await(service->loadPreview(url(link)));
    EXPECT_EQ(second.keys, std::vector<std::string>{link});
    EXPECT_EQ(chat.mediaRequestCount("media_preview"), 1);
}

TEST_F(MessageMediaPreviewServiceTests, aRowAsksForItsFirstLinksPreviewOnceAndNeverWhileMeasuring) {
    auto factory = std::make_shared<Chat::DisplayManagerFactory>();
    factory->mediaPreviewService = service;
    Chat::DialogMessage::Model model;
    model.id = "C-7";
    model.serverId = "S-7";
    model.author = Chat::DialogMessage::Model::Author::bot;
    Chat::DialogMessage::TextContentModel text;
    text.attributedText =
        Chat::MessageModelBuilder::attributedText("See https://example.org/one and https://example.org/two");
    ASSERT_EQ(text.attributedText.links.size(), 2u);
    model.content = text;
    const auto item = Chat::makeChatItem(model);
    auto manager =
        std::dynamic_pointer_cast<Chat::DialogMessage::DisplayManager>(factory->makeDialogMessage(item));
    ASSERT_TRUE(manager);

    EXPECT_GT(manager->height({390, 844}), 0);
    EXPECT_GT(manager->height({300, 844}), 0);
    EXPECT_FALSE(manager->isLoadingMediaPreview());

    auto cell = std::make_shared<Chat::DialogMessage::MessageCell>();
    manager->configure(*cell, item);
    manager->configure(*cell, item);
    EXPECT_TRUE(waitFor([&] { return !manager->isLoadingMediaPreview(); }));
    EXPECT_EQ(chat.mediaRequestCount("media_preview"), 1);
    EXPECT_TRUE(database()->object<QZMediaPreviewEntity>(std::string("https://example.org/one")));
    EXPECT_FALSE(database()->object<QZMediaPreviewEntity>(std::string("https://example.org/two")));
}

TEST_F(MessageMediaPreviewServiceTests, noPreviewIsStoredForUnusableAnswersFailuresAndNonWebLinks) {
    struct Case {
        const char* link;
        bool fails;
        int requests;  // made by this case
    };
    const Case cases[] = {
        {"https://example.org/no-preview", false, 1},
        {"javascript:alert(1)", false, 0},
        {"file:///etc/passwd", false, 0},
        {"ftp://example.org/file", false, 0},
        {"https://example.org/failing", true, 1},
    };
    for (const auto& c : cases) {
        const int before = chat.mediaRequestCount("media_preview");
        if (c.fails) chat.failNextMediaRequests(1);
        const auto outcome = await(service->loadPreview(url(c.link)));
        EXPECT_TRUE(outcome.keys.empty()) << c.link;
        EXPECT_EQ(outcome.error.has_value(), c.fails) << c.link;
        EXPECT_EQ(chat.mediaRequestCount("media_preview") - before, c.requests) << c.link;
    }
    EXPECT_EQ(storedPreviews(), 0u);
}

TEST_F(MessageMediaPreviewServiceTests, attachingLinksTheStoredPreviewToTheMessageOnly) {
    auto message = std::make_shared<QZMessageEntity>();
    message->clientID = "C-1";
    storage->write([message](platform::db::DatabaseInstance& database) { database.add(message); }).start();
    const std::string link = "https://example.org/a";
    ASSERT_EQ(await(service->loadPreview(url(link))).keys.size(), 1u);

    EXPECT_EQ(await(service->attachPreview("https://example.org/unknown", "C-1", url(link))).keys,
              std::vector<std::string>{link});
    EXPECT_FALSE(database()->object<QZMessageEntity>(std::string("C-1"))->mediaPreview);
    EXPECT_EQ(await(service->attachPreview(link, "C-missing", url(link))).keys,
              std::vector<std::string>{link});

    EXPECT_EQ(await(service->attachPreview(link, "C-1", url(link))).keys, std::vector<std::string>{link});
    auto preview = database()->object<QZMessageEntity>(std::string("C-1"))->mediaPreview.get();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->mediaURL, link);
}

TEST_F(MessageMediaPreviewServiceTests, voiceInputIsReportedEveryTwentySecondsWhileRunning) {
    auto sent = [this] {
        int count = 0;
        for (const auto& message : server.receivedWebSocketMessages())
            count += json::parse(message.payload)["event_name"] == "voice_input_detected" ? 1 : 0;
        return count;
    };
    auto controller = std::make_shared<Chat::VoiceInputDetectController>(client);
    controller->start();
    clock->advance(19);
    controller->start();  // restarted: the spacing counts from here
    clock->advance(19);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(sent(), 0);
    clock->advance(1);
    ASSERT_TRUE(waitFor([&] { return sent() == 1; }));
    clock->advance(20);
    ASSERT_TRUE(waitFor([&] { return sent() == 2; }));

    controller->stop();
    clock->advance(60);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(sent(), 2);
    EXPECT_EQ(json::parse(server.receivedWebSocketMessages().back().payload)["payload"], json::object());
}

TEST(AdvancedAIRippleLayersTests, threeNewUnconfiguredLayersPerView) {
    const auto first = Chat::DialogMessage::makeRippleLayers();
    const auto second = Chat::DialogMessage::makeRippleLayers();
    std::set<const platform::ui::CAShapeLayer*> distinct;
    for (const auto* layers : {&first, &second})
        for (const auto& layer : *layers) {
            ASSERT_TRUE(layer);
            EXPECT_FALSE(layer->path());
            EXPECT_EQ(layer->frame(), platform::gfx::Rect());
            EXPECT_EQ(layer->superlayer(), nullptr);
            distinct.insert(layer.get());
        }
    EXPECT_EQ(distinct.size(), 6u);
}
