#pragma once

#include <Mirevan/GeneralEntities/Chat/InputBar/MainSceneChatInputBarAskMirevanInteracting.h>
#include <Mirevan/GeneralEntities/Chat/VoiceMessages/VoiceMessagesRecorder.h>

#include <Reactive/AnyCancellable.h>
#include <Reactive/ObservableObject.h>
#include <Reactive/Published.h>
#include <Runtime/Task.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace mirevan {

class ChatTypingController;
class FeatureAvailabilityService;

// The model of the input bar the main scene keeps at the bottom of its screens: the typed text and
// the wish for focus, the side buttons on offer, the microphone permission and the voice-recording
// hints. It sends only the typing signal itself; everything else goes to the owner's output.
// Main thread only; held by a shared_ptr (callbacks it hands out hold it weakly).
class MainSceneChatInputBarViewModel final
    : public platform::ObservableObject,
      public std::enable_shared_from_this<MainSceneChatInputBarViewModel> {
public:
    static constexpr double kHintAutohideDelay = 3;

    struct Output {
        std::function<void()> onAskMirevanSelection;
        std::function<void()> onVoiceCallSelection;
        std::function<void()> onGallerySelection;
        std::function<void(std::string)> onSendText;
        std::function<void(VoiceMessagesRecorder::Message)> onSendVoiceMessage;
        std::function<void()> onOpenChat;
    };

    struct ActionItem {
        bool hasNotification = false;
        std::function<void()> onSelection;
    };

    enum class VoiceRecordingHint { start, cancel, limitReached };
    // The hint above the bar; voice recording is its only kind.
    struct Hint {
        VoiceRecordingHint voiceRecording;
        friend bool operator==(const Hint&, const Hint&) = default;
    };

    struct VoiceRecordingItem {
        // In the order of the recording view's states, which hands a state over by its position.
        enum class RecordingState { idle, recording, cancelling, limitReached };
        struct Undetermined {
            std::function<void()> onRequest;
        };
        struct Granted {
            std::function<void(VoiceMessagesRecorder::Message)> onSendMessage;
            std::function<void(RecordingState)> onRecordingStateChange;
            std::function<void()> onMicrophoneTap;
            std::function<void()> onRecordedMessageTap;
        };
        struct Denied {};
        using RecordPermission = std::variant<Undetermined, Granted, Denied>;
        RecordPermission recordPermission;
    };

    // Availability of voice calls and voice messages is asked once, of `features` (the shared service
    // when null).
    static std::shared_ptr<MainSceneChatInputBarViewModel> make(
        std::shared_ptr<ChatTypingController> typingController,
        std::shared_ptr<const MainSceneChatInputBarAskMirevanInteracting> askMirevanInteractor, Output output,
        std::shared_ptr<const FeatureAvailabilityService> features = nullptr);
    ~MainSceneChatInputBarViewModel() override;

    const std::string& text() const { return text_; }
    // Every write reports typing when the new text holds more than blanks and line breaks.
    void setText(std::string text);
    bool isFocused() const { return isFocused_; }
    void setFocused(bool focused);

    const std::optional<ActionItem>& askMirevanItem() const { return askMirevanItem_; }
    const std::optional<ActionItem>& voiceCallItem() const { return voiceCallItem_; }
    const std::optional<ActionItem>& galleryItem() const { return galleryItem_; }
    const std::optional<VoiceRecordingItem>& voiceRecordingItem() const { return voiceRecordingItem_; }
    const std::optional<Hint>& hint() const { return hint_; }
    // Whether a hint is shown, for the main scene's host.
    platform::AnyPublisher<bool> isHintShownPublisher() const;

    // Hands the text, as it is, to the owner and clears it; focus stays as it was.
    void sendText();

private:
    MainSceneChatInputBarViewModel(
        std::shared_ptr<ChatTypingController> typingController,
        std::shared_ptr<const MainSceneChatInputBarAskMirevanInteracting> interactor, Output output);
    void bindAskMirevanItem();
    VoiceRecordingItem makeVoiceRecordingItem();
    void requestRecordPermission();
    void refreshVoiceRecordingItem();
    void handleRecordingStateChange(VoiceRecordingItem::RecordingState state);
    void handleMicrophoneTap();
    void showHint(Hint hint, double autohideAfter);
    void setHint(std::optional<Hint> hint);
    void changed();

    std::string text_;
    bool isFocused_ = false;
    std::optional<ActionItem> askMirevanItem_;
    std::optional<ActionItem> voiceCallItem_;
    std::optional<ActionItem> galleryItem_;
    std::optional<VoiceRecordingItem> voiceRecordingItem_;
    std::optional<Hint> hint_;
    platform::Published<bool> isHintShown_{false};
    std::optional<platform::Task<void>> hintAutohideTask_;
    std::shared_ptr<ChatTypingController> typingController_;
    std::shared_ptr<const MainSceneChatInputBarAskMirevanInteracting> askMirevanInteractor_;
    Output output_;
    platform::AnyCancellable askMirevanSubscription_;
};

// How the chat moves keyboard focus to the main scene's input bar: reads and writes the model's focus.
struct MainSceneChatInputBarResponder {
    std::shared_ptr<MainSceneChatInputBarViewModel> viewModel;
    bool isFocused() const { return viewModel->isFocused(); }
    void setFocused(bool focused) const { viewModel->setFocused(focused); }
    friend bool operator==(const MainSceneChatInputBarResponder&,
                           const MainSceneChatInputBarResponder&) = default;
};

// The environment entry through which the main scene's host hands the responder to its screens.
struct MainSceneChatInputBarResponderKey {
    using Value = std::optional<MainSceneChatInputBarResponder>;
    static Value defaultValue() { return std::nullopt; }
};

}  // namespace mirevan
