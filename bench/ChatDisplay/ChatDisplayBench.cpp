// Building the chat list's display models: every message of a 1,000-message chat of mixed content
// (texts with and without links, photos, voice messages, recognised voice, achievements, service
// messages, blurred ones) turned into items by the message model builder, with its neighbours as
// context, as the data source does on a full reload.
#include <Mirevan/General Entities/Chat/MessageModelBuilder.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace mirevan;

namespace {

struct NoPreview : MessageMediaPreviewEntity {
    std::int64_t mediaType() const override { return QZMediaType::undefined; }
    std::optional<std::string> mediaURL() const override { return std::nullopt; }
    std::optional<std::string> previewImageURL() const override { return std::nullopt; }
    std::optional<std::string> title() const override { return std::nullopt; }
    std::optional<std::string> previewDescription() const override { return std::nullopt; }
    std::optional<std::string> siteName() const override { return std::nullopt; }
};

struct LinkPreview : NoPreview {
    std::int64_t mediaType() const override { return QZMediaType::object; }
    std::optional<std::string> mediaURL() const override { return "https://example.org/article"; }
    std::optional<std::string> previewImageURL() const override { return "https://example.org/cover.png"; }
    std::optional<std::string> title() const override { return "An article"; }
    std::optional<std::string> siteName() const override { return "Example"; }
};

// A stored message as plain fields, so that only the builder's work is measured.
struct Message : MessageEntity {
    std::string client, server;
    bool isIncoming = true;
    std::int64_t type = QZMessageContentType::text, blurType = 0;
    std::optional<std::string> body;
    std::optional<platform::URL> image, voice;
    std::optional<std::int64_t> score;
    platform::Date when;
    bool isBlurred = false;
    std::optional<double> length;
    std::shared_ptr<const MessageMediaPreviewEntity> preview;

    std::string clientID() const override { return client; }
    std::string serverID() const override { return server; }
    bool incoming() const override { return isIncoming; }
    std::int64_t contentType() const override { return type; }
    std::int64_t blurredType() const override { return blurType; }
    std::optional<std::string> text() const override { return body; }
    std::optional<platform::URL> imageURL() const override { return image; }
    std::optional<std::string> localImageIdentifier() const override { return std::nullopt; }
    std::optional<std::int64_t> grantedScore() const override { return score; }
    std::optional<MemoryItemID> rememberedMemoryItemId() const override { return std::nullopt; }
    platform::Date date() const override { return when; }
    std::int64_t performedMessageActions() const override { return 0; }
    std::int64_t messageActions() const override { return 3; }
    std::shared_ptr<QZWidgetEntity> widget() const override { return nullptr; }
    bool hideInput() const override { return false; }
    std::shared_ptr<const MessageMediaPreviewEntity> mediaPreview() const override { return preview; }
    bool blurred() const override { return isBlurred; }
    std::optional<std::string> avatarEmotion() const override { return std::nullopt; }
    std::optional<platform::URL> voiceMessageURL() const override { return voice; }
    std::optional<platform::URL> localVoiceMessageURL() const override { return std::nullopt; }
    std::optional<double> duration() const override { return length; }
    bool isMemoryUsed() const override { return false; }
    bool isAdvancedAIUsed() const override { return false; }
    bool isRerollAvailable() const override { return isIncoming; }
    std::int64_t rerollType() const override { return 0; }
};

std::vector<std::shared_ptr<const MessageEntity>> makeChat(int count) {
    const auto noPreview = std::make_shared<NoPreview>();
    const auto linkPreview = std::make_shared<LinkPreview>();
    std::vector<std::shared_ptr<const MessageEntity>> chat;
    for (int n = 0; n < count; ++n) {
        auto message = std::make_shared<Message>();
        message->client = "C-" + std::to_string(n);
        message->server = "S-" + std::to_string(n);
        message->isIncoming = n % 2 == 0;
        message->when = platform::Date(1'700'000'000.0 + n * 45.0);
        message->preview = noPreview;
        switch (n % 10) {
            case 0: case 1: case 2:
                message->body = "How was your day? I kept thinking about what you said this morning, tell me more.";
                break;
            case 3:
                message->body = "Look at this: https://example.org/article and www.example.com/page, both worth a read";
                message->preview = linkPreview;
                break;
            case 4:
                message->type = QZMessageContentType::images;
                message->image = platform::URL::parse("https://files.example.org/u/photo-" + std::to_string(n) + ".jpg");
                break;
            case 5:
                message->type = QZMessageContentType::voiceMessage;
                message->voice = platform::URL::parse("https://files.example.org/v/voice-" + std::to_string(n) + ".ogg");
                message->length = 12.5;
                break;
            case 6:
                message->type = QZMessageContentType::voiceRecognized;
                message->body = "I said this out loud";
                break;
            case 7:
                message->type = QZMessageContentType::achievement;
                message->body = "New badge: First week together";
                message->score = 25;
                break;
            case 8:
                message->type = QZMessageContentType::serviceMessage;
                message->body = "Mira changed her outfit";
                break;
            case 9:
                message->body = "A picture just for you";
                message->type = QZMessageContentType::images;
                message->image = platform::URL::parse("https://files.example.org/u/romantic-" + std::to_string(n) + ".jpg");
                message->blurType = QZMessageBlurredType::romantic;
                message->isBlurred = true;
                break;
        }
        chat.push_back(std::move(message));
    }
    return chat;
}

void BM_BuildDisplayModels(benchmark::State& state) {
    const auto chat = makeChat(static_cast<int>(state.range(0)));
    const auto features = std::make_shared<FeatureAvailabilityService>(
        nullptr, [] { return FeatureAvailabilityService::Language::english; }, std::map<AppFeature, FeatureAvailabilityService::Rule>{});
    const Chat::MessageModelBuilder builder(features);
    Chat::ChatMessageViewModelBuilder::BuildContext context;
    context.sensitiveContentParams.blurStates[BlurredMessageContentType::photo] =
        SensitiveContentState::blocked(SensitiveContentState::BlockMode::popupUnlock);
    for (auto _ : state) {
        std::vector<Chat::ChatMessageItem> items;
        items.reserve(chat.size());
        for (std::size_t i = 0; i < chat.size(); ++i) {
            context.prevEntity = i > 0 ? chat[i - 1] : nullptr;
            context.nextEntity = i + 1 < chat.size() ? chat[i + 1] : nullptr;
            if (auto item = builder.buildItem(*chat[i], context))
                items.push_back(std::move(*item));
        }
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildDisplayModels)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
