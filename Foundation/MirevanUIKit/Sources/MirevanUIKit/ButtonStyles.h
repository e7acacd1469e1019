#pragma once

#include <UI/Button.h>

namespace mirevan {

// The light, slightly glowing button: a white-to-grey surface with a white rim inside and a soft
// grey glow, a dark grey title. Disabled (and not loading) its surface, rim and glow show at 20 %.
// While loading it turns into a square of its height with a dark spinner. It plays the
// environment's haptic event (buttonMain by default) when the finger goes down.
class PrimaryButtonStyle final : public platform::ui::ButtonStyle {
public:
    static constexpr double kDisabledDimming = 0.2;
    platform::ui::AnyView makeBody(
        const platform::ui::ButtonStyleConfiguration& configuration) const override;
};

// Blurred dark glass with a white title; it looks the same disabled. Plays buttonRegular by default.
class SecondaryButtonStyle final : public platform::ui::ButtonStyle {
public:
    platform::ui::AnyView makeBody(
        const platform::ui::ButtonStyleConfiguration& configuration) const override;
};

}  // namespace mirevan
