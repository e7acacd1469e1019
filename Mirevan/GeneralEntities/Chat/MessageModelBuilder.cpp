#include <Mirevan/GeneralEntities/Chat/MessageModelBuilder.h>

#include <Mirevan/GeneralEntities/Memories/MemoryUIStrings.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>

#include <Core/FileManager.h>
#include <Core/Regex.h>

namespace mirevan::Chat {

namespace {

// Web links only: the chat opens http and https links and nothing else.
const platform::Regex& linkDetector() {
    static const platform::Regex detector(R"((?:\bhttps?://|\bwww\.)[^\s<>"]+)", {.caseInsensitive = true});
    return detector;
}

std::size_t scalarIndex(const std::string& text, std::size_t byteOffset) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < byteOffset && i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
    return count;
}

// Drops the sentence punctuation that ends a link written in running text.
std::string_view trimTrailingPunctuation(std::string_view link) {
    while (!link.empty() && std::string_view(".,;:!?)]}'").find(link.back()) != std::string_view::npos)
        link.remove_suffix(1);
    return link;
}

std::optional<platform::URL> webURL(std::string_view link) {
    std::string text(link);
    if (text.size() >= 4 && (text[0] == 'w' || text[0] == 'W')) text = "http://" + text;
    auto url = platform::URL::parse(text);
    if (!url) return std::nullopt;
    std::string scheme = url->scheme();
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return std::nullopt;
    return url;
}

std::optional<DialogMessage::Reaction> reaction(std::int64_t performed) {
    switch (performed) {
        case QZMessageActions::downvote:
            return DialogMessage::Reaction::downvote;
        case QZMessageActions::upvote:
            return DialogMessage::Reaction::upvote;
        case QZMessageActions::love:
            return DialogMessage::Reaction::love;
        case QZMessageActions::funny:
            return DialogMessage::Reaction::funny;
        case QZMessageActions::meaningless:
            return DialogMessage::Reaction::meaningless;
        case QZMessageActions::offensive:
            return DialogMessage::Reaction::offensive;
        default:
            return std::nullopt;
    }
}

std::optional<DialogMessage::Model::RerollState> rerollState(const MessageEntity& entity) {
    if (!entity.isRerollAvailable()) return std::nullopt;
    switch (entity.rerollType()) {
        case 0:
            return DialogMessage::Model::RerollState::initial;
        case 1:
            return DialogMessage::Model::RerollState::reroll;
        case 2:
            return DialogMessage::Model::RerollState::lastReroll;
        default:
            return std::nullopt;
    }
}

std::optional<DialogMessage::ImageContentModel> imageContent(const MessageEntity& entity) {
    auto remote = entity.imageURL();
    auto local = entity.localImageIdentifier();
    if (!remote && !local) return std::nullopt;
    return DialogMessage::ImageContentModel{std::move(remote), std::move(local)};
}

std::optional<DialogMessage::VoiceContentModel> voiceContent(const MessageEntity& entity) {
    const auto duration = entity.duration();
    if (!duration) return std::nullopt;
    if (auto local = entity.localVoiceMessageURL();
        local && local->isFileURL() && platform::FileManager::defaultManager().fileExists(local->path()))
        return DialogMessage::VoiceContentModel{DialogMessage::VoiceContentModel::Local{*local}, *duration};
    auto remote = entity.voiceMessageURL();
    if (!remote) return std::nullopt;
    return DialogMessage::VoiceContentModel{
        DialogMessage::VoiceContentModel::Remote{*remote, entity.incoming()}, *duration};
}

}  // namespace

MessageModelBuilder::MessageModelBuilder(
    std::shared_ptr<const FeatureAvailabilityService> featureAvailabilityService)
    : featureAvailabilityService_(std::move(featureAvailabilityService)) {}

DialogMessage::AttributedText MessageModelBuilder::attributedText(const std::string& text) {
    DialogMessage::AttributedText result;
    result.string = text;
    for (const auto& match : linkDetector().matches(text)) {
        const auto& whole = match.groups.at(0);
        if (!whole) continue;
        const auto link = trimTrailingPunctuation(whole->text);
        const auto url = webURL(link);
        if (!url) continue;
        const auto start = scalarIndex(text, whole->offset);
        result.links.push_back({start, scalarIndex(text, whole->offset + link.size()) - start, *url, true});
    }
    return result;
}

std::optional<DialogMessage::MediaPreviewModel> MessageModelBuilder::previewModel(
    const MessageMediaPreviewEntity& preview) {
    const auto type = preview.mediaType();
    if (type == QZMediaType::undefined) return std::nullopt;
    const auto mediaText = preview.mediaURL();
    if (!mediaText) return std::nullopt;
    const auto mediaURL = platform::URL::parse(*mediaText);
    if (!mediaURL) return std::nullopt;
    const auto imageText = preview.previewImageURL();
    const auto imageURL = imageText ? platform::URL::parse(*imageText) : std::nullopt;
    std::optional<platform::URL> picture;
    if (type == QZMediaType::video || type == QZMediaType::object)
        picture = imageURL;
    else if (type == QZMediaType::image || type == QZMediaType::gif)
        picture = imageURL ? imageURL : mediaURL;
    if (!picture) return std::nullopt;
    return DialogMessage::MediaPreviewModel{type,
                                            *mediaURL,
                                            *picture,
                                            preview.title().value_or(""),
                                            preview.previewDescription().value_or(""),
                                            preview.siteName().value_or("")};
}

bool MessageModelBuilder::isBlurred(const MessageEntity& entity, const SensitiveContentParams& params) {
    if (!entity.blurred()) return false;
    const auto& states = params.blurStates;
    if (states.empty()) return true;
    BlurredMessageContentType category;
    switch (entity.blurredType()) {
        case QZMessageBlurredType::advancedAI:
            category = BlurredMessageContentType::advancedAI;
            break;
        case QZMessageBlurredType::selfie:
            category = BlurredMessageContentType::selfie;
            break;
        case QZMessageBlurredType::sdImage:
            category = BlurredMessageContentType::stableDiffusionImage;
            break;
        default:
            category = entity.contentType() == QZMessageContentType::images
                           ? BlurredMessageContentType::photo
                           : BlurredMessageContentType::common;
    }
    const auto it = states.find(category);
    return it == states.end() || it->second.isBlocked();
}

std::optional<ChatMessageItem> MessageModelBuilder::buildItem(const MessageEntity& entity,
                                                              const BuildContext& context) const {
    const auto contentType = entity.contentType();
    if (contentType == QZMessageContentType::serviceMessage) {
        if (auto text = entity.text())
            return ServiceMessage::Model{entity.clientID(), std::move(*text), entity.date()};
    }
    const auto serverId = entity.serverID();
    if (entity.incoming() && serverId.empty()) return std::nullopt;

    DialogMessage::Model model;
    if (featureAvailabilityService_ && featureAvailabilityService_->isAvailable(AppFeature::memory)) {
        model.isMemoryUsed = entity.isMemoryUsed();
        if (entity.rerollType() == 0) model.rememberedMemoryItemId = entity.rememberedMemoryItemId();
    }
    model.isAdvancedAIUsed = featureAvailabilityService_ &&
                             featureAvailabilityService_->isAvailable(AppFeature::advancedAI) &&
                             entity.isAdvancedAIUsed();

    if (contentType == QZMessageContentType::text) {
        const auto text = entity.text();
        if (!text) return std::nullopt;
        DialogMessage::TextContentModel content{attributedText(*text), std::nullopt, std::nullopt};
        if (model.isMemoryUsed) content.tagString = MemoryUIStrings::custom();
        if (const auto preview = entity.mediaPreview()) content.mediaPreview = previewModel(*preview);
        model.content = std::move(content);
    } else if (contentType == QZMessageContentType::images) {
        auto content = imageContent(entity);
        if (!content) return std::nullopt;
        model.content = std::move(*content);
    } else if (contentType == QZMessageContentType::voiceMessage) {
        auto content = voiceContent(entity);
        if (!content) return std::nullopt;
        model.content = std::move(*content);
    } else {
        return std::nullopt;
    }

    model.id = entity.clientID();
    model.serverId = serverId;
    model.author = entity.incoming() ? DialogMessage::Model::Author::bot : DialogMessage::Model::Author::user;
    model.sensitiveContentState =
        isBlurred(entity, context.sensitiveContentParams)
            ? SensitiveContentState::blocked(SensitiveContentState::BlockMode::popupUnlock)
            : SensitiveContentState::allowed();
    model.reaction = reaction(entity.performedMessageActions());
    model.availableReactions = entity.messageActions();
    model.score = entity.grantedScore();
    model.blurredType = entity.blurredType();
    model.date = entity.date();
    model.avatarEmotion = entity.avatarEmotion();
    model.rerollState = rerollState(entity);
    model.isInputHidden = entity.hideInput();
    return model;
}

}  // namespace mirevan::Chat
