#pragma once

#include <Mirevan/GeneralEntities/Chat/VoiceMessages/VoiceMessageRecordingModel.h>

#include <UI/AnyView.h>
#include <UI/StateObject.h>

namespace mirevan {

// The press-and-hold recorder bar as a declarative view: the bin, the elapsed time and a waveform
// that fills over the 20 s, the microphone (which takes the press) and the send button of a recording
// that reached its limit. Its parts are transparent while idle, except the faint microphone.
struct VoiceMessageRecordingView {
    using State = VoiceMessageRecordingModel::State;

    VoiceMessageRecordingModel::Callbacks callbacks;
    platform::ui::StateObject<VoiceMessageRecordingModel> model{
        [] { return VoiceMessageRecordingModel::make(); }};

    platform::ui::AnyView body() const;
};

}  // namespace mirevan
