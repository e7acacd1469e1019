#include <Mirevan/GeneralEntities/Chat/MessageModelBuilder.h>

#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Services/Language/LanguageService.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>
#include <Mirevan/Tests/FakeMessageEntity.h>

#include <CoreTesting/TemporaryHome.h>

#include <Core/FileManager.h>

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

namespace mirevan::Chat {
namespace {

using DialogMessage::Model;

std::shared_ptr<FeatureAvailabilityService> features(bool on) {
    std::map<AppFeature, FeatureAvailabilityService::Rule> rules{{AppFeature::memory, {}},
                                                                 {AppFeature::advancedAI, {}}};
    if (!on) {
        rules[AppFeature::memory].languages = {};
        rules[AppFeature::advancedAI].languages = {};
    }
    return std::make_shared<FeatureAvailabilityService>(
        nullptr, std::make_shared<LanguageService>(platform::UserDefaults::suite("MessageModelBuilderTests")),
        rules);
}

class MessageModelBuilderTests : public ::testing::Test {
protected:
    std::optional<ChatMessageItem> build(const FakeMessage& m, bool featuresOn = true,
                                         ChatMessageViewModelBuilder::BuildContext context = {}) {
        return MessageModelBuilder(features(featuresOn)).buildItem(m, context);
    }
    Model dialog(const FakeMessage& m, bool featuresOn = true,
                 ChatMessageViewModelBuilder::BuildContext context = {}) {
        auto item = build(m, featuresOn, std::move(context));
        EXPECT_TRUE(item && std::holds_alternative<Model>(*item));
        return item && std::holds_alternative<Model>(*item) ? std::get<Model>(*item) : Model{};
    }
    FakeMessage m;
};

TEST_F(MessageModelBuilderTests, ServiceLinesAndHiddenMessages) {
    m.type = QZMessageContentType::serviceMessage;
    m.body = "Bot joined";
    auto item = build(m);
    ASSERT_TRUE(item && std::holds_alternative<ServiceMessage::Model>(*item));
    const auto& line = std::get<ServiceMessage::Model>(*item);
    EXPECT_EQ(line.id, "C1");
    EXPECT_EQ(line.text, "Bot joined");
    EXPECT_EQ(line.date, m.when);

    m.body.reset();
    EXPECT_FALSE(build(m)) << "service message without text";

    m = FakeMessage{};
    m.server = "";
    EXPECT_FALSE(build(m)) << "bot message not yet numbered";
    m.isIncoming = false;
    EXPECT_TRUE(build(m)) << "user message not yet numbered";

    m = FakeMessage{};
    m.body.reset();
    EXPECT_FALSE(build(m)) << "text message without text";
    for (auto type : {QZMessageContentType::map, QZMessageContentType::menu}) {
        m.type = type;
        m.body = "x";
        EXPECT_FALSE(build(m)) << type;
    }
}

TEST_F(MessageModelBuilderTests, ReactionAndRerollState) {
    const std::pair<std::int64_t, std::optional<DialogMessage::Reaction>> reactions[] = {
        {0, std::nullopt},
        {2, std::nullopt},
        {4, DialogMessage::Reaction::downvote},
        {8, DialogMessage::Reaction::upvote},
        {24, std::nullopt},
        {128, DialogMessage::Reaction::offensive}};
    for (const auto& [performed, expected] : reactions) {
        m.performed = performed;
        EXPECT_EQ(dialog(m).reaction, expected) << performed;
    }

    const std::tuple<bool, std::int64_t, std::optional<Model::RerollState>> rerolls[] = {
        {true, 0, Model::RerollState::initial},
        {true, 2, Model::RerollState::lastReroll},
        {true, 7, std::nullopt},
        {false, 2, std::nullopt}};
    for (const auto& [available, type, expected] : rerolls) {
        m.rerollAvailable = available;
        m.reroll = type;
        EXPECT_EQ(dialog(m).rerollState, expected) << available << type;
    }
}

TEST_F(MessageModelBuilderTests, MemoryAndAdvancedAIFollowFeatureAvailability) {
    m.memoryUsed = true;
    m.advancedAIUsed = true;
    m.memoryItem = MemoryItemID{"mem-1"};

    auto on = dialog(m, true);
    EXPECT_TRUE(on.isMemoryUsed);
    EXPECT_TRUE(on.isAdvancedAIUsed);
    EXPECT_EQ(on.rememberedMemoryItemId, MemoryItemID{"mem-1"});
    EXPECT_TRUE(std::get<DialogMessage::TextContentModel>(on.content).tagString);

    auto off = dialog(m, false);
    EXPECT_FALSE(off.isMemoryUsed);
    EXPECT_FALSE(off.isAdvancedAIUsed);
    EXPECT_FALSE(off.rememberedMemoryItemId);
    EXPECT_FALSE(std::get<DialogMessage::TextContentModel>(off.content).tagString);

    m.reroll = 1;
    auto rerolled = dialog(m, true);
    EXPECT_TRUE(rerolled.isMemoryUsed);
    EXPECT_FALSE(rerolled.rememberedMemoryItemId);
}

TEST_F(MessageModelBuilderTests, LinksAreMarkedAndUnderlinedOnlyOverTheLink) {
    const std::string text = "see https://example.com/a?b=1, ok";
    const auto attributed = MessageModelBuilder::attributedText(text);
    const std::size_t start = 4, end = 4 + std::string("https://example.com/a?b=1").size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool inLink = i >= start && i < end;
        const auto* link = attributed.link(i);
        EXPECT_EQ(link != nullptr, inLink) << i;
        if (link) {
            EXPECT_TRUE(link->underlined);
            EXPECT_EQ(link->url.absoluteString(), "https://example.com/a?b=1");
        }
    }
    EXPECT_EQ(attributed.fontSize, 16);
}

TEST_F(MessageModelBuilderTests, OnlyWebLinksAreMarked) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"go to www.example.org now", "http://www.example.org"},
        {"HTTP://EXAMPLE.COM", "HTTP://EXAMPLE.COM"},
        {"javascript:alert(1) and file:///etc/passwd", std::nullopt},
        {"mail me at tel:123", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        const auto attributed = MessageModelBuilder::attributedText(text);
        ASSERT_EQ(attributed.links.size(), expected ? 1u : 0u) << text;
        if (expected) {
            EXPECT_EQ(attributed.links[0].url.absoluteString(), *expected) << text;
        }
    }
}

TEST_F(MessageModelBuilderTests, LinkPreview) {
    struct Case {
        std::int64_t type;
        std::optional<std::string> media, image;
        std::optional<std::string> picture;  // nothing: no preview
    };
    const Case cases[] = {
        {QZMediaType::undefined, "https://a.com", "https://a.com/p.png", std::nullopt},
        {QZMediaType::video, "https://a.com/v", std::nullopt, std::nullopt},
        {QZMediaType::video, "https://a.com/v", "https://a.com/p.png", "https://a.com/p.png"},
        {QZMediaType::image, "https://a.com/i.png", std::nullopt, "https://a.com/i.png"},
        {QZMediaType::gif, "https://a.com/g.gif", "https://a.com/p.png", "https://a.com/p.png"},
        {QZMediaType::image, std::nullopt, "https://a.com/p.png", std::nullopt},
        {9, "https://a.com", "https://a.com/p.png", std::nullopt},
    };
    for (const auto& c : cases) {
        FakePreview p;
        p.type = c.type;
        p.media = c.media;
        p.image = c.image;
        p.titleText = "Title";
        const auto model = MessageModelBuilder::previewModel(p);
        ASSERT_EQ(model.has_value(), c.picture.has_value()) << c.type;
        if (!model) continue;
        EXPECT_EQ(model->previewImageURL.absoluteString(), *c.picture);
        EXPECT_EQ(model->title, "Title");
        EXPECT_EQ(model->siteName, "");
    }
}

TEST_F(MessageModelBuilderTests, ImageAndVoiceContent) {
    m.type = QZMessageContentType::images;
    EXPECT_FALSE(build(m)) << "photo with neither link nor local asset";
    m.localImage = "asset-1";
    auto photo = std::get<DialogMessage::ImageContentModel>(dialog(m).content);
    EXPECT_EQ(photo.localAssetId, "asset-1");
    EXPECT_FALSE(photo.remoteURL);

    platform::TemporaryHome home;
    const auto file = platform::FileManager::defaultManager().temporaryDirectory() / "v.caf";
    std::ofstream(file) << "x";
    m = FakeMessage{};
    m.type = QZMessageContentType::voiceMessage;
    m.voice = platform::URL::parse("https://cdn.example/v.ogg");
    m.localVoice = platform::URL::fileURL(file);
    EXPECT_FALSE(build(m)) << "voice without duration";
    m.length = 3.5;
    auto voice = std::get<DialogMessage::VoiceContentModel>(dialog(m).content);
    EXPECT_TRUE(std::holds_alternative<DialogMessage::VoiceContentModel::Local>(voice.source));
    EXPECT_EQ(voice.duration, 3.5);

    std::filesystem::remove(file);
    voice = std::get<DialogMessage::VoiceContentModel>(dialog(m).content);
    const auto* remote = std::get_if<DialogMessage::VoiceContentModel::Remote>(&voice.source);
    ASSERT_TRUE(remote);
    EXPECT_EQ(remote->url.absoluteString(), "https://cdn.example/v.ogg");
    EXPECT_TRUE(remote->incoming);

    m.voice.reset();
    EXPECT_FALSE(build(m)) << "voice with neither file nor link";
}

TEST_F(MessageModelBuilderTests, BlurDecision) {
    const auto blocked = SensitiveContentState::blocked(SensitiveContentState::BlockMode::popupUnlock);
    const auto allowed = SensitiveContentState::allowed();
    using Map = std::map<BlurredMessageContentType, SensitiveContentState>;
    struct Case {
        bool blurred;
        std::int64_t blurType, contentType;
        Map states;
        bool expectBlocked;
    };
    const Case cases[] = {
        {false, QZMessageBlurredType::romantic, QZMessageContentType::images, {}, false},
        {true, QZMessageBlurredType::romantic, QZMessageContentType::images, {}, true},
        {true,
         QZMessageBlurredType::romantic,
         QZMessageContentType::images,
         {{BlurredMessageContentType::photo, allowed}},
         false},
        {true,
         QZMessageBlurredType::romantic,
         QZMessageContentType::text,
         {{BlurredMessageContentType::photo, allowed}},
         true},
        {true,
         QZMessageBlurredType::defaultType,
         QZMessageContentType::text,
         {{BlurredMessageContentType::common, allowed}},
         false},
        {true,
         QZMessageBlurredType::selfie,
         QZMessageContentType::images,
         {{BlurredMessageContentType::photo, allowed}},
         true},
        {true,
         QZMessageBlurredType::sdImage,
         QZMessageContentType::images,
         {{BlurredMessageContentType::stableDiffusionImage, blocked}},
         true},
        {true,
         QZMessageBlurredType::advancedAI,
         QZMessageContentType::text,
         {{BlurredMessageContentType::advancedAI, allowed}},
         false},
    };
    for (const auto& c : cases) {
        m.isBlurred = c.blurred;
        m.blurType = c.blurType;
        m.type = c.contentType;
        m.localImage = "asset";
        ChatMessageViewModelBuilder::BuildContext context;
        context.sensitiveContentParams.blurStates = c.states;
        EXPECT_EQ(dialog(m, true, context).sensitiveContentState.isBlocked(), c.expectBlocked)
            << c.blurType << " " << c.contentType;
    }
}

}  // namespace
}  // namespace mirevan::Chat

namespace mirevan::Chat {
namespace {

TEST_F(MessageModelBuilderTests, EveryContentTypeGivesItsOwnKindOfItemOrNone) {
    enum class Shown { none, text, image, voice, serviceLine };
    const std::pair<std::int64_t, Shown> cases[] = {
        {QZMessageContentType::text, Shown::text},
        {QZMessageContentType::map, Shown::none},
        {QZMessageContentType::images, Shown::image},
        {QZMessageContentType::menu, Shown::none},
        {QZMessageContentType::forwardedMessage, Shown::none},
        {QZMessageContentType::serviceMessage, Shown::serviceLine},
        {QZMessageContentType::voiceRecognized, Shown::none},
        {QZMessageContentType::voiceRecord, Shown::none},
        {QZMessageContentType::achievement, Shown::none},
        {QZMessageContentType::voiceMessage, Shown::voice},
        {42, Shown::none},
    };
    for (const auto& [type, expected] : cases) {
        FakeMessage message;  // carries everything any kind could show
        message.type = type;
        message.image = platform::URL::parse("https://cdn.example/p.jpg");
        message.voice = platform::URL::parse("https://cdn.example/v.ogg");
        message.length = 2;
        const auto item = build(message);
        Shown shown = Shown::none;
        if (item && std::holds_alternative<ServiceMessage::Model>(*item)) {
            shown = Shown::serviceLine;
        } else if (item) {
            const auto& content = std::get<Model>(*item).content;
            shown = std::holds_alternative<DialogMessage::TextContentModel>(content)    ? Shown::text
                    : std::holds_alternative<DialogMessage::ImageContentModel>(content) ? Shown::image
                                                                                        : Shown::voice;
        }
        EXPECT_EQ(shown, expected) << "content type " << type;
    }
}

}  // namespace
}  // namespace mirevan::Chat
