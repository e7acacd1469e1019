#include <Mirevan/GeneralEntities/Chat/VoiceMessages/VoiceMessageRecordingModel.h>

#include <Mirevan/GeneralEntities/Chat/VoiceMessages/AudioStreamSynchronizer.h>
#include <Mirevan/GeneralEntities/Chat/VoiceMessages/HapticEvent+VoiceRecording.h>
#include <Mirevan/GeneralEntities/Chat/VoiceMessages/HoldToRecordGesture.h>
#include <Mirevan/GeneralEntities/Chat/VoiceMessages/VoiceMessagesCache.h>

#include <Analytics/Analytics.h>
#include <MirevanUIKit/HapticController.h>

#include <algorithm>
#include <cstdio>

namespace mirevan {

using Reason = VoiceMessagesRecorder::StopReason;

std::shared_ptr<VoiceMessageRecordingModel> VoiceMessageRecordingModel::make() {
    std::shared_ptr<VoiceMessageRecordingModel> model(new VoiceMessageRecordingModel());
    model->recorder_ =
        VoiceMessagesRecorder::make(AudioStreamSynchronizer::shared(), VoiceMessagesCache::shared());
    model->recorder_->delegate = model;
    std::weak_ptr<VoiceMessageRecordingModel> weak = model;
    auto with = [weak](auto fn) {
        return [weak, fn](auto... args) {
            if (auto self = weak.lock()) fn(*self, args...);
        };
    };
    model->gesture_ = std::make_shared<HoldToRecordGesture>(HoldToRecordGesture::Handlers{
        with([](VoiceMessageRecordingModel& self) {
            if (self.callbacks.onMicrophoneTap) self.callbacks.onMicrophoneTap();
        }),
        with([](VoiceMessageRecordingModel& self, double x) { self.pressBegan(x); }),
        with([](VoiceMessageRecordingModel& self, double x) { self.pressChanged(x); }),
        with([](VoiceMessageRecordingModel& self) { self.recorder_->stop(Reason::released); }),
        with([](VoiceMessageRecordingModel& self) {
            // The limit ends the press too, but that recording has already stopped.
            if (self.state_ != State::limited) self.recorder_->stop(Reason::cancelled);
        }),
    });
    return model;
}

VoiceMessageRecordingModel::~VoiceMessageRecordingModel() = default;

std::string VoiceMessageRecordingModel::durationText() const {
    const auto seconds = static_cast<long>(duration_);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
    return text;
}

void VoiceMessageRecordingModel::setWidth(double width) {
    width_ = width;
}

void VoiceMessageRecordingModel::showDuration(double duration) {
    objectWillChange.send();
    duration_ = duration;
}

void VoiceMessageRecordingModel::setState(State state) {
    if (state == state_) return;
    const State old = state_;
    objectWillChange.send();
    state_ = state;
    if (state == State::idle || state == State::limited) microphoneOffset_ = 0;
    if (callbacks.onStateChange) callbacks.onStateChange(state);
    const HapticEvent* haptic = nullptr;
    if (old == State::idle && state == State::recording) haptic = &voiceRecordingStarted();
    if ((old == State::recording && state == State::cancelling) ||
        (old == State::cancelling && state == State::recording))
        haptic = &voiceRecordingCancelling();
    if (old == State::cancelling && state == State::idle) haptic = &voiceRecordingDeleted();
    if (state == State::limited) haptic = &voiceRecordingLimitReached();
    if (haptic) HapticController::shared().play(*haptic);
}

void VoiceMessageRecordingModel::pressBegan(double x) {
    startX_ = x;
    microphoneOffset_ = 0;
    recorder_->start();
}

// The microphone follows the finger; past 70 % of the bar's width to the left the release deletes,
// and reaching the bin cancels the press at once.
void VoiceMessageRecordingModel::pressChanged(double x) {
    if (state_ != State::recording && state_ != State::cancelling) return;
    const double drag = startX_ - x;
    objectWillChange.send();
    microphoneOffset_ = -drag;
    const double initialCenter = width_ - kEdgeInset - kButtonSize / 2;
    const double center = initialCenter - drag;
    const double r = std::max(center, 0.0) / width_;
    const double g = r < 1 ? 1 - r : 0;
    setState(g > kCancelZone ? State::cancelling : State::recording);
    if (center - kButtonSize / 2 <= kEdgeInset) gesture_->cancelPress();
}

void VoiceMessageRecordingModel::cancelTapped() {
    if (state_ != State::cancelling) setState(State::cancelling);
    setState(State::idle);
    showDuration(0);
    if (auto message = std::exchange(messageToSend_, std::nullopt)) deleteMessage(*message);
}

void VoiceMessageRecordingModel::sendTapped() {
    setState(State::idle);
    showDuration(0);
    if (auto message = std::exchange(messageToSend_, std::nullopt)) {
        if (callbacks.onSendMessage) callbacks.onSendMessage(*message);
        Analytics::track("Voice message sent");
    }
}

void VoiceMessageRecordingModel::waveformTapped() {
    if (callbacks.onWaveformTap) callbacks.onWaveformTap();
}

void VoiceMessageRecordingModel::deleteMessage(const VoiceMessagesRecorder::Message& message) {
    VoiceMessagesCache::shared().cleanupMessage(message.url);
    Analytics::track("Voice message deleted");
}

void VoiceMessageRecordingModel::voiceMessagesRecorderDidStartRecording(VoiceMessagesRecorder&) {
    setState(State::recording);
    showDuration(0);
    Analytics::track("Voice message recording started");
}

void VoiceMessageRecordingModel::voiceMessagesRecorderDidUpdateDuration(VoiceMessagesRecorder&,
                                                                        double duration) {
    if (state_ == State::recording || state_ == State::cancelling) showDuration(duration);
}

void VoiceMessageRecordingModel::voiceMessagesRecorderDidFinish(VoiceMessagesRecorder&,
                                                                const VoiceMessagesRecorder::Message& message,
                                                                Reason reason) {
    if (reason == Reason::limitReached) {
        setState(State::limited);
        gesture_->cancelPress();
        objectWillChange.send();
        messageToSend_ = message;
        return;
    }
    const State old = state_;
    setState(State::idle);
    showDuration(0);
    if (old == State::recording && reason == Reason::released) {
        if (callbacks.onSendMessage) callbacks.onSendMessage(message);
        Analytics::track("Voice message sent");
        return;
    }
    deleteMessage(message);
}

void VoiceMessageRecordingModel::voiceMessagesRecorderDidFail(VoiceMessagesRecorder&, std::exception_ptr) {
    setState(State::idle);
    showDuration(0);
}

}  // namespace mirevan
