#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mirevan {

class QZMessageEntity;

// One contribution to a new outgoing message: sets some of its fields.
class QZMessageFactoryStage {
public:
    virtual ~QZMessageFactoryStage() = default;
    virtual void augumentMessage(QZMessageEntity& message) const = 0;
};

class QZBlockMessageFactoryStage : public QZMessageFactoryStage {
public:
    using StageBlock = std::function<void(QZMessageEntity&)>;

    explicit QZBlockMessageFactoryStage(StageBlock stageBlock) : stageBlock_(std::move(stageBlock)) {}

    // Sets the message's bot.
    static std::shared_ptr<QZBlockMessageFactoryStage> stageWithBotIdOrVoskId(std::string botId);
    // A recognised voice phrase as the content (type "voice_recognized"), dated when produced.
    static std::shared_ptr<QZBlockMessageFactoryStage> stageWithRecognizedVoicePhrase(std::string phrase);

    void augumentMessage(QZMessageEntity& message) const override { stageBlock_(message); }

private:
    StageBlock stageBlock_;
};

// Builds new outgoing messages from an ordered list of stages. Each stage fills a blank message;
// what it set (the values that differ from blank) is merged into the result in stage order, so
// among stages setting one plain field the last wins, the first client id wins, and linked
// entities are merged field by field. Immutable: adding a stage makes a new launchpad.
class QZMessageLaunchpad {
public:
    using Stages = std::vector<std::shared_ptr<const QZMessageFactoryStage>>;

    QZMessageLaunchpad() = default;
    explicit QZMessageLaunchpad(Stages stages) : stages_(std::move(stages)) {}

    static QZMessageLaunchpad emptyLaunchpad() { return {}; }
    // Every message gets the chat, the author and a new client id of its own.
    static QZMessageLaunchpad launchpadForChatId(std::string chatId, std::string userId);

    QZMessageLaunchpad launchpadWithStage(std::shared_ptr<const QZMessageFactoryStage> stage) const;
    QZMessageLaunchpad launchpadWithBlockStage(QZBlockMessageFactoryStage::StageBlock block) const;
    QZMessageLaunchpad launchpadWithStageWithRecognizedVoicePhrase(std::string phrase) const;

    // A new, unstored message built by all stages.
    std::shared_ptr<QZMessageEntity> produceMessageForLaunch() const;

    const Stages& stages() const { return stages_; }

private:
    Stages stages_;
};

}  // namespace mirevan
