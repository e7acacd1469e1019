#pragma once

#include <MirevanUIKit/HapticEvent.h>

namespace mirevan::ChatUI {

// The chat package's named haptic events. Several are copies of the kit's shared events, so they
// follow those. Each is made once on first use (from any thread) and handed out by value.
namespace AdvancedAIHaptics {
HapticEvent hintShown();
HapticEvent toggle();
HapticEvent boostPopup();
HapticEvent buyMessages();
}  // namespace AdvancedAIHaptics

namespace AdvancedPromptsHaptics {
HapticEvent categorySelection();
HapticEvent promptSelection();
HapticEvent finishPrompt();
HapticEvent popupPrimaryAction();
}  // namespace AdvancedPromptsHaptics

}  // namespace mirevan::ChatUI
