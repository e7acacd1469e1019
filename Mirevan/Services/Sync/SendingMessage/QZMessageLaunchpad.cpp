#include "Mirevan/Services/Sync/SendingMessage/QZMessageLaunchpad.h"

#include <Mirevan/Model/Entities/QZMessageEntity.h>

#include <Core/Date.h>

#include <nlohmann/json.hpp>

namespace mirevan {

std::shared_ptr<QZBlockMessageFactoryStage> QZBlockMessageFactoryStage::stageWithBotIdOrVoskId(
    std::string botId) {
    return std::make_shared<QZBlockMessageFactoryStage>(
        [botId = std::move(botId)](QZMessageEntity& message) { message.botID = botId; });
}

std::shared_ptr<QZBlockMessageFactoryStage> QZBlockMessageFactoryStage::stageWithRecognizedVoicePhrase(
    std::string phrase) {
    return std::make_shared<QZBlockMessageFactoryStage>(
        [phrase = std::move(phrase)](QZMessageEntity& message) {
            auto content = std::make_shared<QZMessageContentEntity>();
            content->type = 6;  // voice_recognized
            content->text = phrase;
            message.content = content;
            message.date = platform::Date::now();
        });
}

QZMessageLaunchpad QZMessageLaunchpad::launchpadForChatId(std::string chatId, std::string userId) {
    return emptyLaunchpad().launchpadWithBlockStage(
        [chatId = std::move(chatId), userId = std::move(userId)](QZMessageEntity& message) {
            message.parentChatId = chatId;
            message.authorID = userId;
            message.clientID = QZMessageEntity::generateClientId();
        });
}

QZMessageLaunchpad QZMessageLaunchpad::launchpadWithStage(
    std::shared_ptr<const QZMessageFactoryStage> stage) const {
    auto stages = stages_;
    stages.push_back(std::move(stage));
    return QZMessageLaunchpad(std::move(stages));
}

QZMessageLaunchpad QZMessageLaunchpad::launchpadWithBlockStage(
    QZBlockMessageFactoryStage::StageBlock block) const {
    return launchpadWithStage(std::make_shared<QZBlockMessageFactoryStage>(std::move(block)));
}

QZMessageLaunchpad QZMessageLaunchpad::launchpadWithStageWithRecognizedVoicePhrase(std::string phrase) const {
    return launchpadWithStage(QZBlockMessageFactoryStage::stageWithRecognizedVoicePhrase(std::move(phrase)));
}

std::shared_ptr<QZMessageEntity> QZMessageLaunchpad::produceMessageForLaunch() const {
    auto result = std::make_shared<QZMessageEntity>();
    for (const auto& stage : stages_) {
        QZMessageEntity scratch;
        const auto before = scratch.recursiveNonNullDictionaryValue();
        stage->augumentMessage(scratch);
        const auto after = scratch.recursiveNonNullDictionaryValue();
        for (const auto& [key, value] : after.items()) {
            if (!before.contains(key) || before[key] != value) result->mergeValueForKey(key, scratch);
        }
    }
    return result;
}

}  // namespace mirevan
