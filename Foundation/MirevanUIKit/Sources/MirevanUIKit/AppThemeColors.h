#pragma once

#include <Graphics/Color.h>
#include <Graphics/Gradient.h>

#include <utility>

namespace mirevan::AppTheme {

// The colours of the kit's button styles.
namespace Buttons::Colors {
inline platform::gfx::Color primaryTitle() {
    return platform::gfx::Color::rgb255(94, 94, 94);
}
inline platform::gfx::Color primaryHighlight() {
    return platform::gfx::Color::white().opacity(0.8);
}
inline platform::gfx::Color primaryGlow() {
    return platform::gfx::Color::rgb255(209, 209, 209, 0.9);
}
inline platform::gfx::Color white() {
    return platform::gfx::Color::white();
}
// The primary surface, top to bottom, at rest or pressed.
inline platform::gfx::Gradient primaryGradient(bool isPressed) {
    using platform::gfx::Color;
    return isPressed
               ? platform::gfx::Gradient::evenly({Color::rgb255(242, 242, 242), Color::rgb255(204, 204, 204)})
               : platform::gfx::Gradient::evenly({Color::white(), Color::rgb255(217, 217, 217)});
}
inline platform::gfx::Color secondaryBackground(bool isHighlighted) {
    return platform::gfx::Color::black().opacity(isHighlighted ? 0.4 : 0.35);
}
inline platform::gfx::Color secondaryPressedBackground() {
    return platform::gfx::Color::black().opacity(0.55);
}
}  // namespace Buttons::Colors

// The palette the kit's components show.
namespace Colors {
inline platform::gfx::Color white(double opacity = 1) {
    return platform::gfx::Color::white().opacity(opacity);
}
inline platform::gfx::Color black(double opacity = 1) {
    return platform::gfx::Color::black().opacity(opacity);
}
inline platform::gfx::Color grey() {
    return platform::gfx::Color::rgb255(94, 94, 94);
}
// The dimming behind modal containers.
inline platform::gfx::Color modalDimming(bool isDimmed) {
    return black(isDimmed ? 0.7 : 0);
}
namespace Product::Badge {
inline platform::gfx::Color gradientStart() {
    return platform::gfx::Color::rgb255(214, 165, 253);
}
inline platform::gfx::Color gradientEnd() {
    return platform::gfx::Color::rgb255(137, 99, 245);
}
}  // namespace Product::Badge
namespace Slider {
inline platform::gfx::LinearGradient coolTrack() {
    using platform::gfx::Color;
    return {platform::gfx::Gradient::evenly({Color::rgb255(131, 209, 215), Color::rgb255(62, 99, 200)}),
            {0.5, 0},
            {0.5, 1}};
}
inline platform::gfx::LinearGradient warmTrack() {
    using platform::gfx::Color;
    return {platform::gfx::Gradient::evenly({Color::rgb255(255, 221, 134), Color::rgb255(231, 110, 154)}),
            {0.5, 0},
            {0.5, 1}};
}
}  // namespace Slider
// The track of a switch that is on, as two colours.
inline std::pair<platform::gfx::Color, platform::gfx::Color> switchOnTrack() {
    return {platform::gfx::Color::rgb255(228, 250, 165), platform::gfx::Color::rgb255(119, 220, 123)};
}
}  // namespace Colors

}  // namespace mirevan::AppTheme
