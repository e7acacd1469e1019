#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatMessageItem.h>
#include <Mirevan/GeneralEntities/Chat/MessageEntity.h>
#include <Mirevan/GeneralEntities/Chat/SensitiveContent.h>

#include <map>
#include <memory>
#include <optional>

namespace mirevan {
class FeatureAvailabilityService;
}

namespace mirevan::Chat {

// The latest moderation state of each category of blurred content, as the messages data source hands
// it to the builder.
struct SensitiveContentParams {
    std::map<BlurredMessageContentType, SensitiveContentState> blurStates;
};

// The custom text attribute that marks a link; its value is the link's URL.
inline constexpr const char* linkAttributeName = "qz_link";

// Turns a stored message into the item the chat list shows.
class ChatMessageViewModelBuilder {
public:
    struct BuildContext {
        SensitiveContentParams sensitiveContentParams;
        std::shared_ptr<const MessageEntity> prevEntity;
        std::shared_ptr<const MessageEntity> nextEntity;
    };
    virtual ~ChatMessageViewModelBuilder() = default;
    // Nothing for a message the chat does not show.
    virtual std::optional<ChatMessageItem> buildItem(const MessageEntity& entity,
                                                     const BuildContext& context) const = 0;
};

// Keeps no mutable state: safe on any thread, in the block that fetched the entity.
class MessageModelBuilder : public ChatMessageViewModelBuilder {
public:
    explicit MessageModelBuilder(
        std::shared_ptr<const FeatureAvailabilityService> featureAvailabilityService);

    std::optional<ChatMessageItem> buildItem(const MessageEntity& entity,
                                             const BuildContext& context) const override;

    // The text with every web link marked and underlined, in the message font.
    static DialogMessage::AttributedText attributedText(const std::string& text);
    static std::optional<DialogMessage::MediaPreviewModel> previewModel(
        const MessageMediaPreviewEntity& preview);
    static bool isBlurred(const MessageEntity& entity, const SensitiveContentParams& params);

private:
    std::shared_ptr<const FeatureAvailabilityService> featureAvailabilityService_;
};

}  // namespace mirevan::Chat
