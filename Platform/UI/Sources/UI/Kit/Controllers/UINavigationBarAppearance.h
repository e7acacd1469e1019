#pragma once

#include <UI/Kit/NSAttributedString.h>
#include <UI/Kit/UIControls.h>

#include <optional>

namespace platform::ui {

// A whole look of a navigation bar in one value: its background (a colour, an image, a blur behind
// them), its hairline shadow and its title's attributes. A bar given one draws from it instead of
// its separate look properties.
class UINavigationBarAppearance {
public:
    // A translucent background over a blur of what is under the bar, with the hairline (the start).
    UINavigationBarAppearance() { configureWithDefaultBackground(); }

    void configureWithDefaultBackground();
    // A solid background in the standard colour, with the hairline.
    void configureWithOpaqueBackground();
    // Nothing behind the bar's items: no background, blur or hairline.
    void configureWithTransparentBackground();

    std::optional<gfx::Color> backgroundColor;
    std::optional<UIImage> backgroundImage;
    // A blur of what is under the bar, behind the background colour.
    bool blursBackground = true;
    // The hairline's colour (none: no hairline) or its image.
    std::optional<gfx::Color> shadowColor;
    std::optional<UIImage> shadowImage;
    Attributes titleTextAttributes;
};

}  // namespace platform::ui
