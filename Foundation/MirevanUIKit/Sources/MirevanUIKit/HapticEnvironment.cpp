#include <MirevanUIKit/HapticEnvironment.h>

namespace mirevan {

platform::ui::Modifier hapticEvent(std::optional<HapticEvent> event) {
    return platform::ui::environment<HapticEventEnvironmentKey>(std::move(event));
}

platform::ui::Modifier playHaptic(PlayHapticAction action) {
    return platform::ui::environment<HapticActionEnvironmentKey>(std::move(action));
}

}  // namespace mirevan
