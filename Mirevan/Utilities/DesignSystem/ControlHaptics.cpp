#include <Mirevan/Utilities/DesignSystem/ControlHaptics.h>

#include <MirevanUIKit/HapticController.h>

#include <UI/Kit/UIControls.h>

namespace mirevan {

void addHaptic(platform::ui::UIControl& control, HapticEvent event) {
    // The control owns its targets, so the action goes with it.
    control.addTarget(
        platform::ui::UIControlEvents::touchDown,
        [event = std::move(event)](platform::ui::UIControl&) { HapticController::shared().play(event); });
}

}  // namespace mirevan
