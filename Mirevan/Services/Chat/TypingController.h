#pragma once

#include <Core/Date.h>
#include <Reactive/AnyCancellable.h>
#include <Reactive/AnyPublisher.h>
#include <Reactive/Cancellable.h>
#include <Reactive/Never.h>
#include <Reactive/Publisher.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace mirevan {

class QZSocketClient;

// What the chat screen needs of the typing signals.
class ChatTypingController {
public:
    virtual ~ChatTypingController() = default;
    virtual void userDidType() = 0;
    virtual bool showTyping() const = 0;
    virtual void setOnBotTypingChanged(std::function<void()> callback) = 0;
    // The bot's answer arrived: the indicator goes without waiting for its timer.
    virtual void botDidAnswer() = 0;
};

namespace Chat {

// Typing signals in both directions of the chat: tells the server at most once a second that the user
// is typing ("text_input_detected"), and shows the bot's typing indicator on each "start_typing" until
// 5 s after the last one. Main thread only.
class TypingController final : public ChatTypingController,
                               public std::enable_shared_from_this<TypingController> {
public:
    static constexpr double kUserTypingInterval = 1;
    static constexpr double kBotTypingDuration = 5;

    static std::shared_ptr<TypingController> make(std::shared_ptr<QZSocketClient> socketClient);

    // A value each time any controller tells the server that the user is typing.
    static platform::AnyPublisher<platform::Void, platform::Never> typingSignal();

    // On every change of the user's input text.
    void userDidType() override;

    bool showTyping() const override { return showTyping_; }
    void setShowTyping(bool show) { showTyping_ = show; }
    void botDidAnswer() override {
        showTyping_ = false;
        if (typingTimer) typingTimer->cancel();
        typingTimer.reset();
    }
    // Called whenever the indicator changes through this controller.
    void setOnBotTypingChanged(std::function<void()> callback) override {
        onBotTypingChanged = std::move(callback);
    }
    std::function<void()> onBotTypingChanged;
    // The one-shot timer that switches the indicator off; the chat screen cancels and clears it when
    // the bot's message arrives.
    std::shared_ptr<platform::Cancellable> typingTimer;

    std::optional<platform::Date> userTypingLastUpdate() const { return userTypingLastUpdate_; }

private:
    explicit TypingController(std::shared_ptr<QZSocketClient> socketClient)
        : socketClient_(std::move(socketClient)) {}
    void botDidStartTyping();
    void notifyBotTypingChanged() const;

    std::shared_ptr<QZSocketClient> socketClient_;
    std::optional<platform::Date> userTypingLastUpdate_;
    bool showTyping_ = false;
};

}  // namespace Chat
}  // namespace mirevan
