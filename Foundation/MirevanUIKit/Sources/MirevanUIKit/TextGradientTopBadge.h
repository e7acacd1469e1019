#pragma once

#include <Graphics/Gradient.h>
#include <Graphics/Path.h>
#include <UI/AnyView.h>

#include <functional>
#include <string>
#include <vector>

namespace mirevan {

// A small label on a radial gradient clipped to `shape`, with soft inner shadows; it sits on the top
// edge of tiles and cards and reaches one point above its frame.
struct TextGradientTopBadge {
    using ShapeOutline = std::function<platform::gfx::Path(const platform::gfx::Rect&)>;

    double horizontalContentPadding = 8;
    ShapeOutline shape = standardShape();
    std::string text;  // shown as it stands
    std::vector<platform::gfx::Color> colors = defaultColors();
    bool hideInnerShadows = false;

    // Radius 4 at the top corners, 20 at the bottom ones.
    static ShapeOutline standardShape();
    static std::vector<platform::gfx::Color> defaultColors();
    // The colours spread evenly from radius −10 to 90, as stops of a gradient that starts at radius 0.
    static platform::gfx::RadialGradient background(const std::vector<platform::gfx::Color>& colors);

    platform::ui::AnyView body() const;
};

}  // namespace mirevan
