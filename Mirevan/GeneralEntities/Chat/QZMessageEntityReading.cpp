#include <Mirevan/GeneralEntities/Chat/QZMessageEntityReading.h>

#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Utilities/Categories/VoiceMessageFiles.h>

#include <Core/PercentEncoding.h>

namespace mirevan {

namespace {

class StoredMediaPreview final : public MessageMediaPreviewEntity {
public:
    explicit StoredMediaPreview(std::shared_ptr<const QZMediaPreviewEntity> preview)
        : preview_(std::move(preview)) {}

    std::int64_t mediaType() const override {
        return preview_ ? preview_->mediaType : QZMediaType::undefined;
    }
    std::optional<std::string> mediaURL() const override {
        if (!preview_) return std::nullopt;
        return preview_->mediaURL;
    }
    std::optional<std::string> previewImageURL() const override {
        return field(&QZMediaPreviewEntity::previewImageURL);
    }
    std::optional<std::string> title() const override { return field(&QZMediaPreviewEntity::title); }
    std::optional<std::string> previewDescription() const override {
        return field(&QZMediaPreviewEntity::previewDescription);
    }
    std::optional<std::string> siteName() const override { return field(&QZMediaPreviewEntity::siteName); }

private:
    std::optional<std::string> field(std::optional<std::string> QZMediaPreviewEntity::*member) const {
        return preview_ ? (*preview_).*member : std::nullopt;
    }
    std::shared_ptr<const QZMediaPreviewEntity> preview_;
};

class StoredMessage final : public MessageEntity {
public:
    explicit StoredMessage(std::shared_ptr<const QZMessageEntity> message) : m_(std::move(message)) {}

    std::string clientID() const override { return m_->clientID; }
    std::string serverID() const override { return m_->serverID.value_or(""); }
    bool incoming() const override { return m_->incoming; }
    std::int64_t contentType() const override {
        const auto content = m_->content.get();
        return content ? content->type : QZMessageContentType::text;
    }
    std::int64_t blurredType() const override { return m_->blurredType; }
    std::optional<std::string> text() const override {
        const auto content = m_->content.get();
        return content ? content->text : std::nullopt;
    }
    std::optional<platform::URL> imageURL() const override {
        const auto content = m_->content.get();
        if (!content || content->images.empty()) return std::nullopt;
        const auto first = content->images[0];
        if (!first || first->value.empty()) return std::nullopt;
        return platform::URL::parse(first->value);
    }
    std::optional<std::string> localImageIdentifier() const override {
        const auto batch = m_->imagesUploadingDescriptor.get();
        if (!batch || batch->images.empty()) return std::nullopt;
        const auto first = batch->images[0];
        if (!first || first->localIdentifier.empty()) return std::nullopt;
        return first->localIdentifier;
    }
    std::optional<std::int64_t> grantedScore() const override {
        if (m_->grantedScore == 0) return std::nullopt;
        return m_->grantedScore;
    }
    std::optional<MemoryItemID> rememberedMemoryItemId() const override {
        const auto& bytes = m_->rememberedMemoryItemData;
        if (!bytes || bytes->empty()) return std::nullopt;
        return MemoryItemID::decodeJSON(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    }
    platform::Date date() const override { return m_->date; }
    std::int64_t performedMessageActions() const override { return m_->performedMessageActions; }
    std::int64_t messageActions() const override { return m_->messageActions; }
    std::shared_ptr<QZWidgetEntity> widget() const override { return m_->widget.get(); }
    bool hideInput() const override { return m_->hideInput; }
    std::shared_ptr<const MessageMediaPreviewEntity> mediaPreview() const override {
        return asMediaPreviewEntity(m_->mediaPreview.get());
    }
    bool blurred() const override { return m_->blurred; }
    std::optional<std::string> avatarEmotion() const override { return m_->avatarEmotion; }
    std::optional<platform::URL> voiceMessageURL() const override {
        const auto content = m_->content.get();
        if (!content || !content->voiceMessageLink) return std::nullopt;
        return platform::URL::parse(
            platform::addingPercentEncoding(*content->voiceMessageLink, platform::URLCharacterSet::query));
    }
    std::optional<platform::URL> localVoiceMessageURL() const override {
        const auto descriptor = m_->voiceMessageUploadingDescriptor.get();
        if (!descriptor) return std::nullopt;
        return voiceMessageURLWith(descriptor->localURLLastPathComponent.value_or(""));
    }
    std::optional<double> duration() const override {
        const auto content = m_->content.get();
        return content ? content->duration : 0.0;
    }
    bool isMemoryUsed() const override { return m_->isMemoryUsed; }
    bool isAdvancedAIUsed() const override { return m_->isAdvancedAIUsed; }
    bool isRerollAvailable() const override { return m_->isRerollAvailable; }
    std::int64_t rerollType() const override { return m_->rerollType; }

private:
    std::shared_ptr<const QZMessageEntity> m_;
};

}  // namespace

std::shared_ptr<const MessageEntity> asMessageEntity(std::shared_ptr<const QZMessageEntity> message) {
    if (!message) return nullptr;
    return std::make_shared<StoredMessage>(std::move(message));
}

std::shared_ptr<const MessageMediaPreviewEntity> asMediaPreviewEntity(
    std::shared_ptr<const QZMediaPreviewEntity> preview) {
    return std::make_shared<StoredMediaPreview>(std::move(preview));
}

}  // namespace mirevan
