#include <Mirevan/Services/Chat/MessageSender.h>

#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Services/Entities/QZPersistenceService.h>
#include <Mirevan/Services/Session/QZSettingsService.h>

#include <Logger/Logger.h>
#include <Reactive/Publishers.h>

namespace mirevan::Chat {

namespace {

constexpr std::int64_t kText = 0, kImages = 2, kVoiceMessage = 9;
constexpr std::int64_t kAwaitingUpload = 2;

std::string trimmed(const std::string& text) {
    constexpr const char* blanks = " \t\n\r\f\v";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::shared_ptr<QZMessageContentEntity> content(std::int64_t type, std::optional<std::string> text) {
    auto entity = std::make_shared<QZMessageContentEntity>();
    entity->type = type;
    entity->text = std::move(text);
    return entity;
}

}  // namespace

MessageSender::MessageSender(QZMessageLaunchpad launchpad, std::shared_ptr<QZPersistenceService> persistence,
                             std::shared_ptr<QZSettingsService> settings, std::string botId,
                             std::optional<platform::AnyPublisher<bool>> hasCurrentPrompt)
    : launchpad_(std::move(launchpad)),
      persistence_(std::move(persistence)),
      settings_(std::move(settings)),
      botId_(std::move(botId)) {
    if (hasCurrentPrompt) {
        promptSubscription_ = *hasCurrentPrompt | platform::receiveOn(platform::Scheduler::main()) |
                              platform::sink([this](bool hasPrompt) { requestAdvancedAI = !hasPrompt; });
    }
}

void MessageSender::sendText(const std::string& text) {
    auto message = launchpad_
                       .launchpadWithBlockStage([text = trimmed(text), botId = botId_,
                                                 advancedAI = requestAdvancedAI](QZMessageEntity& message) {
                           message.content = content(kText, text);
                           message.botID = botId;
                           message.isAdvancedAIRequested = advancedAI;
                       })
                       .produceMessageForLaunch();
    attachSkippedWidgetResponse(*message);
    store(std::move(message));
}

void MessageSender::sendPhoto(const PhotoAsset& asset) {
    auto message =
        launchpad_
            .launchpadWithBlockStage([identifier = asset.localIdentifier.value_or(""), botId = botId_,
                                      advancedAI = requestAdvancedAI](QZMessageEntity& message) {
                message.content = content(kImages, "Photo");
                message.status = kAwaitingUpload;
                message.botID = botId;
                auto descriptor = std::make_shared<QZImageUploadDescriptorEntity>();
                descriptor->localIdentifier = identifier;
                auto batch = std::make_shared<QZImagesUploadingBatchEntity>();
                batch->images.append(descriptor);
                message.imagesUploadingDescriptor = batch;
                message.isAdvancedAIRequested = advancedAI;
            })
            .produceMessageForLaunch();
    store(std::move(message));
}

void MessageSender::sendVoiceMessage(const VoiceMessage& voice) {
    auto message = launchpad_
                       .launchpadWithBlockStage([fileName = voice.url.lastPathComponent(),
                                                 duration = voice.duration, botId = botId_,
                                                 advancedAI = requestAdvancedAI](QZMessageEntity& message) {
                           auto entity = content(kVoiceMessage, "Voice message");
                           entity->duration = duration;
                           message.content = entity;
                           message.status = kAwaitingUpload;
                           message.botID = botId;
                           auto descriptor = std::make_shared<QZVoiceMessageUploadDescriptorEntity>();
                           descriptor->localURLLastPathComponent = fileName;
                           message.voiceMessageUploadingDescriptor = descriptor;
                           message.isAdvancedAIRequested = advancedAI;
                       })
                       .produceMessageForLaunch();
    store(std::move(message));
}

void MessageSender::sendWidgetResponse(const ChatInputWidgetResponseProtocol& response) {
    auto message = launchpad_
                       .launchpadWithBlockStage([&response, botId = botId_,
                                                 advancedAI = requestAdvancedAI](QZMessageEntity& message) {
                           message.content = std::make_shared<QZMessageContentEntity>();
                           auto widgetResponse = std::make_shared<QZWidgetResponseEntity>();
                           widgetResponse->widgetID = response.widgetId();
                           message.widgetResponse = widgetResponse;
                           message.botID = botId;
                           message.isAdvancedAIRequested = advancedAI;
                           InputWidget::ResponseBuilder builder(message);
                           response.fill(builder);
                       })
                       .produceMessageForLaunch();
    store(std::move(message));
}

void MessageSender::attachSkippedWidgetResponse(QZMessageEntity& message) {
    auto skippedId = settings_->lastSkippedWidgetId();
    if (!skippedId) return;
    auto response = std::make_shared<QZWidgetResponseEntity>();
    response->widgetID = *skippedId;
    response->skipped = true;
    message.widgetResponse = response;
    settings_->setLastSkippedWidgetId(std::nullopt);
}

void MessageSender::store(std::shared_ptr<QZMessageEntity> message) {
    // Stored before the caller clears the input: what the user typed is kept even if the app is
    // killed right after.
    try {
        persistence_->persistOwnMessageNow(message);
    } catch (const std::exception& error) {
        LogError("Could not store an outgoing message: " +
                     platform::ErrorObject::bridging(error).localizedDescription(),
                 LogCategoryFlag::database);
    }
}

}  // namespace mirevan::Chat
