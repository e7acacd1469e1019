// Building the chat list's display models: every message of a 1,000-message chat of mixed content
// (texts with and without links, photos, voice messages, recognised voice, achievements, service
// messages, blurred ones) turned into items by the message model builder, with its neighbours as
// context, as the data source does on a full reload.
#include <Mirevan/GeneralEntities/Chat/MessageModelBuilder.h>
#include <Mirevan/Services/Language/LanguageService.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>
#include <Mirevan/Tests/FakeMessageEntity.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace mirevan;

namespace {

// Messages as plain fields, so that only the builder's work is measured.
std::vector<std::shared_ptr<const MessageEntity>> makeChat(int count) {
    const auto noPreview = std::make_shared<FakePreview>();
    const auto linkPreview = std::make_shared<FakePreview>();
    linkPreview->type = QZMediaType::object;
    linkPreview->media = "https://example.org/article";
    linkPreview->image = "https://example.org/cover.png";
    linkPreview->titleText = "An article";
    linkPreview->site = "Example";
    std::vector<std::shared_ptr<const MessageEntity>> chat;
    for (int n = 0; n < count; ++n) {
        auto message = std::make_shared<FakeMessage>();
        message->client = "C-" + std::to_string(n);
        message->server = "S-" + std::to_string(n);
        message->isIncoming = n % 2 == 0;
        message->rerollAvailable = message->isIncoming;
        message->actions = 3;
        message->when = platform::Date(1'700'000'000.0 + n * 45.0);
        message->body.reset();
        message->preview = noPreview;
        switch (n % 10) {
            case 0:
            case 1:
            case 2:
                message->body =
                    "How was your day? I kept thinking about what you said this morning, tell me more.";
                break;
            case 3:
                message->body =
                    "Look at this: https://example.org/article and www.example.com/page, both worth a read";
                message->preview = linkPreview;
                break;
            case 4:
                message->type = QZMessageContentType::images;
                message->image =
                    platform::URL::parse("https://files.example.org/u/photo-" + std::to_string(n) + ".jpg");
                break;
            case 5:
                message->type = QZMessageContentType::voiceMessage;
                message->voice =
                    platform::URL::parse("https://files.example.org/v/voice-" + std::to_string(n) + ".ogg");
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
                message->image = platform::URL::parse("https://files.example.org/u/romantic-" +
                                                      std::to_string(n) + ".jpg");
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
        nullptr, std::make_shared<LanguageService>(platform::UserDefaults::suite("ChatDisplayBench")),
        std::map<AppFeature, FeatureAvailabilityService::Rule>{{AppFeature::memory, {}},
                                                               {AppFeature::advancedAI, {}}});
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
            if (auto item = builder.buildItem(*chat[i], context)) items.push_back(std::move(*item));
        }
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildDisplayModels)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
