#pragma once

#include <MirevanUIKit/HapticEvent.h>

namespace platform::ui {
class UIControl;
}

namespace mirevan {

// Plays `event` through the shared haptic controller on every touch down of the control.
void addHaptic(platform::ui::UIControl& control, HapticEvent event);

}  // namespace mirevan
