#pragma once

#include "Mirevan/Services/Sync/SendingMessage/QZMessageLaunchpad.h"

#include <Core/URL.h>
#include <Reactive/AnyCancellable.h>
#include <Reactive/AnyPublisher.h>

#include <memory>
#include <optional>
#include <string>

namespace mirevan {

class QZMessageEntity;
class QZPersistenceService;
class QZSettingsService;

namespace Chat {

namespace InputWidget {

// Fills the message that answers a widget.
class ResponseBuilder {
public:
    explicit ResponseBuilder(QZMessageEntity& message) : message_(message) {}
    QZMessageEntity& message() { return message_; }

private:
    QZMessageEntity& message_;
};

}  // namespace InputWidget

// An answer to a widget the bot showed.
class ChatInputWidgetResponseProtocol {
public:
    virtual ~ChatInputWidgetResponseProtocol() = default;
    virtual std::string widgetId() const = 0;
    virtual void fill(InputWidget::ResponseBuilder& builder) const = 0;
};

// A photo picked from the library; only its local identifier is used.
struct PhotoAsset {
    std::optional<std::string> localIdentifier;
};

// A recorded voice message.
struct VoiceMessage {
    platform::URL url;
    double duration = 0;
};

class ChatMessageSender {
public:
    virtual ~ChatMessageSender() = default;
    virtual void sendText(const std::string& text) = 0;
    virtual void sendPhoto(const PhotoAsset& asset) = 0;
    virtual void sendVoiceMessage(const VoiceMessage& message) = 0;
    virtual void sendWidgetResponse(const ChatInputWidgetResponseProtocol& response) = 0;
};

// Turns what the user sends into stored outgoing messages; the postman (and, for photos and voice
// messages, the upload services first) delivers them. Main thread only.
class MessageSender : public ChatMessageSender {
public:
    // `hasCurrentPrompt` tells whether a prompt is current; without one the next message asks for
    // the advanced AI.
    MessageSender(QZMessageLaunchpad launchpad, std::shared_ptr<QZPersistenceService> persistence,
                  std::shared_ptr<QZSettingsService> settings, std::string botId,
                  std::optional<platform::AnyPublisher<bool>> hasCurrentPrompt = std::nullopt);

    void sendText(const std::string& text) override;
    void sendPhoto(const PhotoAsset& asset) override;
    void sendVoiceMessage(const VoiceMessage& message) override;
    void sendWidgetResponse(const ChatInputWidgetResponseProtocol& response) override;

    // A widget the user skipped is answered as skipped by the next text message.
    void attachSkippedWidgetResponse(QZMessageEntity& message);

    // Copied into each message when it is sent.
    bool requestAdvancedAI = false;

private:
    void store(std::shared_ptr<QZMessageEntity> message);

    QZMessageLaunchpad launchpad_;
    std::shared_ptr<QZPersistenceService> persistence_;
    std::shared_ptr<QZSettingsService> settings_;
    std::string botId_;
    platform::AnyCancellable promptSubscription_;
};

}  // namespace Chat
}  // namespace mirevan
