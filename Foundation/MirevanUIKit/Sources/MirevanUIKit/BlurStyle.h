#pragma once

#include <Graphics/Color.h>
#include <Graphics/Point.h>
#include <UI/Kit/UIScrollView.h>

#include <optional>
#include <variant>
#include <vector>

namespace mirevan {

// A frosted surface: a system blur material, a tint laid under it, what to show instead while
// Reduce Transparency is on, and whether the surface reads as light or dark.
struct BlurStyle {
    using Effect = platform::ui::UIVisualEffectView::Style;

    struct ReducedTransparencyStyle {
        // Keep a system blur: absent parts take the style's own material and tint.
        struct BlurDefault {
            std::optional<Effect> style;
            std::optional<platform::gfx::Color> tint;
            friend bool operator==(const BlurDefault&, const BlurDefault&) = default;
        };
        // A solid fill.
        struct Color {
            platform::gfx::Color color;
            friend bool operator==(const Color&, const Color&) = default;
        };
        struct GradientStop {
            double location = 0;
            platform::gfx::Color color;
            friend bool operator==(const GradientStop&, const GradientStop&) = default;
        };
        // A linear gradient; points are unit points of the view.
        struct Gradient {
            std::vector<GradientStop> stops;
            platform::gfx::Point startPoint;
            platform::gfx::Point endPoint;
            friend bool operator==(const Gradient&, const Gradient&) = default;
        };
        std::variant<BlurDefault, Color, Gradient> value;

        static ReducedTransparencyStyle blurDefault(std::optional<Effect> style = std::nullopt,
                                                    std::optional<platform::gfx::Color> tint = std::nullopt) {
            return {BlurDefault{style, tint}};
        }
        static ReducedTransparencyStyle color(platform::gfx::Color color) { return {Color{color}}; }
        // Evenly spaced stops: stop i of n at i / max(n − 1, 1).
        static ReducedTransparencyStyle gradient(const std::vector<platform::gfx::Color>& colors,
                                                 platform::gfx::Point startPoint,
                                                 platform::gfx::Point endPoint);
        friend bool operator==(const ReducedTransparencyStyle&, const ReducedTransparencyStyle&) = default;
    };
    enum class ColorScheme { light, dark };

    Effect blurEffect = Effect::light;
    std::optional<platform::gfx::Color> blurTint;
    ReducedTransparencyStyle reducedTransparencyStyle;
    ColorScheme colorScheme = ColorScheme::light;

    friend bool operator==(const BlurStyle&, const BlurStyle&) = default;

    // The light blur under a 35 % black tint; reduced: the ultra-thin dark material, same tint.
    static BlurStyle defaultStyle();
    static BlurStyle defaultStyle(ReducedTransparencyStyle reduced);
    // The light system material; reduced: white 0.9 at 0.98.
    static BlurStyle light();
    static BlurStyle light(ReducedTransparencyStyle reduced);
    // The ultra-thin dark material; reduced: white 0.35 at 0.98.
    static BlurStyle dark();
    static BlurStyle dark(ReducedTransparencyStyle reduced);
};

}  // namespace mirevan
