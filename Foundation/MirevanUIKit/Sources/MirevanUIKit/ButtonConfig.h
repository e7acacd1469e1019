#pragma once

#include <Graphics/EdgeInsets.h>
#include <UI/Button.h>
#include <UI/Modifiers.h>

#include <memory>

namespace mirevan {

// What the kit's button styles read from the environment: whether the button shrinks to 95 % while
// pressed, and the padding around its title.
struct ButtonConfig {
    bool scaleOnTap = false;
    platform::gfx::EdgeInsets contentPadding;
    friend bool operator==(const ButtonConfig&, const ButtonConfig&) = default;
};

struct ButtonConfigKey {
    using Value = ButtonConfig;
    static Value defaultValue() { return {}; }
};

// Set while an action runs: the kit's button styles show a spinner, turn square and take no taps.
struct IsLoadingKey {
    using Value = bool;
    static Value defaultValue() { return false; }
};

platform::ui::Modifier buttonConfig(ButtonConfig config);
// Sets the loading flag for the subtree and, while it is set, disables it.
platform::ui::Modifier isLoading(bool loading);

// A button style handed around as a modifier, so it composes with the kit's other styles.
platform::ui::Modifier customButtonStyle(std::shared_ptr<const platform::ui::ButtonStyle> style);
template <std::derived_from<platform::ui::ButtonStyle> S>
platform::ui::Modifier customButtonStyle(S style) {
    return customButtonStyle(std::make_shared<const S>(std::move(style)));
}
platform::ui::Modifier customPrimitiveButtonStyle(
    std::shared_ptr<const platform::ui::PrimitiveButtonStyle> style);
template <std::derived_from<platform::ui::PrimitiveButtonStyle> S>
platform::ui::Modifier customPrimitiveButtonStyle(S style) {
    return customPrimitiveButtonStyle(std::make_shared<const S>(std::move(style)));
}

// The modifier that applies `first`, then `then` around it.
platform::ui::Modifier concat(platform::ui::Modifier first, platform::ui::Modifier then);

}  // namespace mirevan
