#pragma once

#include <Mirevan/GeneralEntities/Chat/MessageEntity.h>

#include <Core/Date.h>
#include <Core/URL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace mirevan {

// A stored link preview as plain fields; the default reads 0 or nothing.
struct FakePreview : MessageMediaPreviewEntity {
    std::int64_t type = 0;
    std::optional<std::string> media, image, titleText, descriptionText, site;
    std::int64_t mediaType() const override { return type; }
    std::optional<std::string> mediaURL() const override { return media; }
    std::optional<std::string> previewImageURL() const override { return image; }
    std::optional<std::string> title() const override { return titleText; }
    std::optional<std::string> previewDescription() const override { return descriptionText; }
    std::optional<std::string> siteName() const override { return site; }
};

// A stored message as plain fields; the default is a bot's text "hello", numbered by the server.
struct FakeMessage : MessageEntity {
    std::string client = "C1", server = "S1";
    bool isIncoming = true;
    std::int64_t type = QZMessageContentType::text, blurType = 0;
    std::optional<std::string> body = "hello";
    std::optional<platform::URL> image, voice, localVoice;
    std::optional<std::string> localImage;
    std::optional<std::int64_t> score;
    std::optional<MemoryItemID> memoryItem;
    platform::Date when = platform::Date(1000);
    std::int64_t performed = 0, actions = 0, reroll = 0;
    bool hide = false, isBlurred = false, memoryUsed = false, advancedAIUsed = false, rerollAvailable = false;
    std::optional<double> length;
    std::shared_ptr<FakePreview> preview = std::make_shared<FakePreview>();

    std::string clientID() const override { return client; }
    std::string serverID() const override { return server; }
    bool incoming() const override { return isIncoming; }
    std::int64_t contentType() const override { return type; }
    std::int64_t blurredType() const override { return blurType; }
    std::optional<std::string> text() const override { return body; }
    std::optional<platform::URL> imageURL() const override { return image; }
    std::optional<std::string> localImageIdentifier() const override { return localImage; }
    std::optional<std::int64_t> grantedScore() const override { return score; }
    std::optional<MemoryItemID> rememberedMemoryItemId() const override { return memoryItem; }
    platform::Date date() const override { return when; }
    std::int64_t performedMessageActions() const override { return performed; }
    std::int64_t messageActions() const override { return actions; }
    std::shared_ptr<QZWidgetEntity> widget() const override { return nullptr; }
    bool hideInput() const override { return hide; }
    std::shared_ptr<const MessageMediaPreviewEntity> mediaPreview() const override { return preview; }
    bool blurred() const override { return isBlurred; }
    std::optional<std::string> avatarEmotion() const override { return std::nullopt; }
    std::optional<platform::URL> voiceMessageURL() const override { return voice; }
    std::optional<platform::URL> localVoiceMessageURL() const override { return localVoice; }
    std::optional<double> duration() const override { return length; }
    bool isMemoryUsed() const override { return memoryUsed; }
    bool isAdvancedAIUsed() const override { return advancedAIUsed; }
    bool isRerollAvailable() const override { return rerollAvailable; }
    std::int64_t rerollType() const override { return reroll; }
};

}  // namespace mirevan
