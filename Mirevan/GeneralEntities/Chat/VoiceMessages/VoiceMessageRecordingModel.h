#pragma once

#include <Mirevan/GeneralEntities/Chat/VoiceMessages/VoiceMessagesRecorder.h>

#include <Reactive/ObservableObject.h>

#include <functional>
#include <memory>
#include <optional>

namespace mirevan {

class HoldToRecordGesture;

// The press-and-hold recorder bar's model: holding the microphone records, sliding left past 70 %
// of the bar (or onto the bin) cancels, letting go sends; at 20 s the recording stops by itself and
// waits for an explicit send or delete. A finished recording that is not sent is always deleted.
// Main thread only; held by a shared_ptr.
class VoiceMessageRecordingModel final : public platform::ObservableObject,
                                         public VoiceMessagesRecorderDelegate,
                                         public std::enable_shared_from_this<VoiceMessageRecordingModel> {
public:
    enum class State { idle, recording, cancelling, limited };
    struct Callbacks {
        std::function<void(VoiceMessagesRecorder::Message)> onSendMessage;
        std::function<void(State)> onStateChange;
        std::function<void()> onMicrophoneTap;
        std::function<void()> onWaveformTap;
    };
    static constexpr double kEdgeInset = 5;
    static constexpr double kButtonSize = 34;
    static constexpr double kCancelZone = 0.7;

    static std::shared_ptr<VoiceMessageRecordingModel> make();
    ~VoiceMessageRecordingModel() override;

    // Replaced on every update of the view that shows the bar.
    Callbacks callbacks;

    State state() const { return state_; }
    double duration() const { return duration_; }
    // "m:ss" of the shown duration.
    std::string durationText() const;
    // How far the microphone has been dragged from its place (negative is left).
    double microphoneOffset() const { return microphoneOffset_; }
    const std::optional<VoiceMessagesRecorder::Message>& messageToSend() const { return messageToSend_; }
    const std::shared_ptr<HoldToRecordGesture>& gesture() const { return gesture_; }

    // The bar's width, from its layout.
    void setWidth(double width);
    void cancelTapped();
    void sendTapped();
    void waveformTapped();

    // The recorder's reports.
    void voiceMessagesRecorderDidStartRecording(VoiceMessagesRecorder& recorder) override;
    void voiceMessagesRecorderDidUpdateDuration(VoiceMessagesRecorder& recorder, double duration) override;
    void voiceMessagesRecorderDidFinish(VoiceMessagesRecorder& recorder,
                                        const VoiceMessagesRecorder::Message& message,
                                        VoiceMessagesRecorder::StopReason reason) override;
    void voiceMessagesRecorderDidFail(VoiceMessagesRecorder& recorder, std::exception_ptr error) override;

private:
    VoiceMessageRecordingModel() = default;
    void pressBegan(double x);
    void pressChanged(double x);
    void setState(State state);
    void showDuration(double duration);
    void deleteMessage(const VoiceMessagesRecorder::Message& message);

    State state_ = State::idle;
    double duration_ = 0;
    double width_ = 390;
    double startX_ = 0;
    double microphoneOffset_ = 0;
    std::optional<VoiceMessagesRecorder::Message> messageToSend_;
    std::shared_ptr<VoiceMessagesRecorder> recorder_;
    std::shared_ptr<HoldToRecordGesture> gesture_;
};

}  // namespace mirevan
