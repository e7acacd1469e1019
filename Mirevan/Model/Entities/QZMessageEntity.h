#pragma once

#include <Mirevan/Model/Entities/QZBotEntity.h>
#include <Mirevan/Model/Entities/QZChatEntity.h>
#include <Mirevan/Model/Entities/QZImagesUploadingBatchEntity.h>
#include <Mirevan/Model/Entities/QZMediaPreviewEntity.h>
#include <Mirevan/Model/Entities/QZMessageContentEntity.h>
#include <Mirevan/Model/Entities/QZVoiceMessageUploadDescriptorEntity.h>
#include <Mirevan/Model/Entities/QZWidgetEntity.h>
#include <Mirevan/Model/Entities/QZWidgetResponseEntity.h>

#include <ObjectStore/Value.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace mirevan {

// Bits of the reactions on a message, from the wire's list of action names.
struct QZMessageActions {
    static constexpr std::int64_t like = 2, downvote = 4, upvote = 8, love = 16, funny = 32, meaningless = 64,
                                  offensive = 128;

    // The bit of one action's wire name ("Love"), 0 for a name it does not know; and the name of one
    // bit, none for 0 or anything but a single known bit.
    static std::int64_t fromName(std::string_view name);
    static std::optional<std::string_view> name(std::int64_t action);
};

// A stored chat message, keyed by the client's id.
class QZMessageEntity : public platform::db::Model<QZMessageEntity, QZBaseEntity> {
public:
    static constexpr std::int64_t authorshipUnset = -1, authorshipOwn = 0, authorshipCustomer = 1,
                                  authorshipBot = 2;

    std::string clientID;
    std::optional<std::string> serverID;
    std::optional<std::string> parentChatId;
    std::optional<std::string> authorID;
    std::optional<std::string> botID;
    std::optional<std::string> nature;
    std::int64_t authorship = authorshipUnset;
    bool incoming = false;
    bool customized = false;
    std::int64_t status = 0;  // QZMessageStatus
    std::int64_t failedSendAttempts = 0;
    double backoffSendTimer = 0;
    platform::Date date;  // unset while 0
    std::int64_t dateOrder = 0;
    platform::db::Link<QZMessageContentEntity> content;
    platform::db::Link<QZWidgetEntity> widget;
    platform::db::Link<QZWidgetResponseEntity> widgetResponse;
    bool hideInput = false;
    platform::db::Link<QZImagesUploadingBatchEntity> imagesUploadingDescriptor;
    platform::db::Link<QZVoiceMessageUploadDescriptorEntity> voiceMessageUploadingDescriptor;
    bool isAdvancedAIRequested = false;
    bool isMemoryUsed = false;
    bool isAdvancedAIUsed = false;
    bool isRerollAvailable = false;
    bool blurred = false;
    std::int64_t blurredType = 0;
    std::int64_t messageActions = 0;
    std::int64_t performedMessageActions = 0;
    std::int64_t rerollType = 0;
    // Set for messages that came with a page of history: whatever they asked the app to do was done
    // (or is past) when they were live, and is not done again.
    bool actionPerformed = false;
    std::int64_t grantedScore = 0;
    std::optional<platform::db::Bytes> rememberedMemoryItemData;
    platform::db::Link<QZMediaPreviewEntity> mediaPreview;
    std::optional<std::string> avatarEmotion;
    platform::db::Link<QZChatEntity> parentChat;
    platform::db::Link<QZBotEntity> bot;

    // A new random client id: a UUID in its upper-case text form.
    static std::string generateClientId();
    // The authorship of a message by `authorId` with `nature`, as seen by the signed-in user.
    static std::int64_t authorshipFor(const std::optional<std::string>& authorId,
                                      const std::optional<std::string>& nature,
                                      const std::optional<std::string>& signedInUserId);

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;
};

}  // namespace mirevan
