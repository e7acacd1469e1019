#include <ChatUI/ChatHapticEvents.h>

namespace mirevan::ChatUI {

namespace {
const HapticEvent& successWithMainSound() {
    static const HapticEvent event{HapticEvent::Notification{HapticEvent::NotificationType::success},
                                   HapticEvent::SoundResource::buttonMain()};
    return event;
}
}  // namespace

namespace AdvancedAIHaptics {
HapticEvent hintShown() {
    static const HapticEvent event = HapticEvent::warning();
    return event;
}
HapticEvent toggle() {
    static const HapticEvent event{HapticEvent::Impact{HapticEvent::ImpactStyle::light}, std::nullopt};
    return event;
}
HapticEvent boostPopup() {
    static const HapticEvent event = HapticEvent::warning();
    return event;
}
HapticEvent buyMessages() {
    return successWithMainSound();
}
}  // namespace AdvancedAIHaptics

namespace AdvancedPromptsHaptics {
HapticEvent categorySelection() {
    static const HapticEvent event = HapticEvent::selection();
    return event;
}
HapticEvent promptSelection() {
    static const HapticEvent event = HapticEvent::buttonRegular();
    return event;
}
HapticEvent finishPrompt() {
    static const HapticEvent event = HapticEvent::buttonRegular();
    return event;
}
HapticEvent popupPrimaryAction() {
    return successWithMainSound();
}
}  // namespace AdvancedPromptsHaptics

}  // namespace mirevan::ChatUI
