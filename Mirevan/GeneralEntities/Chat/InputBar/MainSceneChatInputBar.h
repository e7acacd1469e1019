#pragma once

#include <Mirevan/GeneralEntities/Chat/InputBar/MainSceneChatInputBarViewModel.h>
#include <Mirevan/GeneralEntities/Chat/VoiceMessages/VoiceMessageRecordingModel.h>

#include <MirevanUIKit/Alert.h>
#include <MirevanUIKit/HapticEnvironment.h>

#include <UI/AnyView.h>
#include <UI/Binding.h>
#include <UI/Environment.h>
#include <UI/OpenURL.h>
#include <UI/State.h>
#include <UI/StateObject.h>

namespace mirevan {

// The accessibility setting that asks for visible button shapes.
struct ShowButtonShapesKey {
    using Value = bool;
    static Value defaultValue() { return false; }
};

// The input bar the main scene keeps at the bottom of its screens: the chat input bar with the ask
// button on the left and voice call, gallery and microphone on the right, the hold-to-record bar
// beneath it, the voice-recording hints above it, and the alert that leads to the settings when the
// microphone is refused. While a recording runs the text row fades out and the recorder shows.
struct MainSceneChatInputBar {
    using RecordingState = VoiceMessageRecordingModel::State;

    MainSceneChatInputBar(std::shared_ptr<MainSceneChatInputBarViewModel> viewModel,
                          platform::ui::Binding<bool> isActive)
        : viewModel(std::move(viewModel)), isActive(std::move(isActive)) {}

    platform::ui::Environment<HapticActionEnvironmentKey> playHaptic{};
    platform::ui::Environment<ShowButtonShapesKey> showButtonShapes{};
    platform::ui::Environment<platform::ui::OpenURLActionKey> openURL{};
    platform::ui::ObservedObject<MainSceneChatInputBarViewModel> viewModel;
    platform::ui::Binding<bool> isActive;
    platform::ui::State<RecordingState> voiceRecordingState{RecordingState::idle};
    platform::ui::State<bool> wasFocusedBeforeVoiceRecording{false};
    // The no-microphone alert while it is shown.
    platform::ui::State<AlertPtr> noVoiceAccessAlert{nullptr};

    platform::ui::AnyView body() const;

private:
    platform::ui::AnyView inputLayer() const;
    platform::ui::AnyView trailingContent() const;
    platform::ui::AnyView microphone() const;
    platform::ui::AnyView recordingLayer() const;
    platform::ui::AnyView hintView() const;
    AlertPtr makeNoVoiceAccessAlert() const;
};

}  // namespace mirevan
