#pragma once

#include <MirevanUIKit/HapticEvent.h>

#include <UI/Modifiers.h>

#include <functional>
#include <optional>

namespace mirevan {

// How declarative views play a haptic event: `Environment<HapticActionEnvironmentKey> playHaptic{};`
// then `(*playHaptic)(HapticEvent::button())`. The default plays nothing; the app's hosting container
// installs one that calls HapticController::shared().
struct PlayHapticAction {
    std::function<void(const HapticEvent&)> handler;
    void operator()(const HapticEvent& event) const {
        if (handler) handler(event);
    }
};

struct HapticActionEnvironmentKey {
    using Value = PlayHapticAction;
    static Value defaultValue() { return {}; }
};

// The event a screen wants the kit's buttons to play instead of their own.
struct HapticEventEnvironmentKey {
    using Value = std::optional<HapticEvent>;
    static Value defaultValue() { return std::nullopt; }
};

// Sets the environment's haptic event for the subtree (absent: buttons keep their defaults).
platform::ui::Modifier hapticEvent(std::optional<HapticEvent> event);
// Installs the action the subtree plays haptic events through.
platform::ui::Modifier playHaptic(PlayHapticAction action);

}  // namespace mirevan
