#include <Mirevan/GeneralEntities/Chat/VoiceMessages/HapticEvent+VoiceRecording.h>

namespace mirevan {

const HapticEvent& voiceRecordingStarted() {
    static const HapticEvent event{HapticEvent::Impact{HapticEvent::ImpactStyle::soft}, std::nullopt};
    return event;
}

const HapticEvent& voiceRecordingCancelling() {
    static const HapticEvent event = HapticEvent::selection();
    return event;
}

const HapticEvent& voiceRecordingDeleted() {
    static const HapticEvent event{std::nullopt, HapticEvent::SoundResource::objectDelete()};
    return event;
}

const HapticEvent& voiceRecordingLimitReached() {
    static const HapticEvent event{HapticEvent::Notification{HapticEvent::NotificationType::success},
                                   std::nullopt};
    return event;
}

}  // namespace mirevan
