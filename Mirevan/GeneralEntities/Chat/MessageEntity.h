#pragma once

#include <Mirevan/GeneralEntities/Memories/MemoryItemID.h>

#include <Core/Date.h>
#include <Core/URL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace mirevan {

class QZWidgetEntity;

// Stored content types of a message.
struct QZMessageContentType {
    static constexpr std::int64_t text = 0, map = 1, images = 2, menu = 3, forwardedMessage = 4,
                                  serviceMessage = 5, voiceRecognized = 6, voiceRecord = 7, achievement = 8,
                                  voiceMessage = 9;
};

// Stored blur types of a message.
struct QZMessageBlurredType {
    static constexpr std::int64_t defaultType = 0, romantic = 1, advancedAI = 2, selfie = 3, sdImage = 4;
};

// Stored kinds of a link preview.
struct QZMediaType {
    static constexpr std::int64_t undefined = 0, image = 1, gif = 2, video = 3, object = 4;
};

// A stored link preview, read-only.
class MessageMediaPreviewEntity {
public:
    virtual ~MessageMediaPreviewEntity() = default;
    virtual std::int64_t mediaType() const = 0;  // QZMediaType
    virtual std::optional<std::string> mediaURL() const = 0;
    virtual std::optional<std::string> previewImageURL() const = 0;
    virtual std::optional<std::string> title() const = 0;
    virtual std::optional<std::string> previewDescription() const = 0;
    virtual std::optional<std::string> siteName() const = 0;
};

// A stored chat message as the chat list reads it. Read it only on the thread that fetched it.
class MessageEntity {
public:
    virtual ~MessageEntity() = default;
    virtual std::string clientID() const = 0;
    // Empty while the server has not numbered the message.
    virtual std::string serverID() const = 0;
    // True for a message written by the bot.
    virtual bool incoming() const = 0;
    virtual std::int64_t contentType() const = 0;  // QZMessageContentType
    virtual std::int64_t blurredType() const = 0;  // QZMessageBlurredType
    virtual std::optional<std::string> text() const = 0;
    virtual std::optional<platform::URL> imageURL() const = 0;
    virtual std::optional<std::string> localImageIdentifier() const = 0;
    virtual std::optional<std::int64_t> grantedScore() const = 0;
    virtual std::optional<MemoryItemID> rememberedMemoryItemId() const = 0;
    virtual platform::Date date() const = 0;
    virtual std::int64_t performedMessageActions() const = 0;  // QZMessageActions
    virtual std::int64_t messageActions() const = 0;           // QZMessageActions
    virtual std::shared_ptr<QZWidgetEntity> widget() const = 0;
    virtual bool hideInput() const = 0;
    // Never null: a message without a preview answers with one whose getters read 0 or nothing.
    virtual std::shared_ptr<const MessageMediaPreviewEntity> mediaPreview() const = 0;
    virtual bool blurred() const = 0;
    virtual std::optional<std::string> avatarEmotion() const = 0;
    virtual std::optional<platform::URL> voiceMessageURL() const = 0;
    virtual std::optional<platform::URL> localVoiceMessageURL() const = 0;
    virtual std::optional<double> duration() const = 0;  // seconds
    virtual bool isMemoryUsed() const = 0;
    virtual bool isAdvancedAIUsed() const = 0;
    virtual bool isRerollAvailable() const = 0;
    // 0 initial, 1 reroll, 2 last reroll.
    virtual std::int64_t rerollType() const = 0;
};

}  // namespace mirevan
