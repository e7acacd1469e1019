#pragma once

#include <MirevanUIKit/ButtonConfig.h>
#include <MirevanUIKit/Shapes.h>

#include <CommonAssets/FontFactory.h>
#include <UI/Modifiers.h>
#include <UI/State.h>

#include <optional>

namespace mirevan {

// The kit's corner radius for a height: 5 up to 16, 9 up to 24, 14 up to 34, 19 up to 44, else 24.
namespace CornerRadiusCalculator {
double cornerRadius(double height);
}

// The radius a CornerRadiusStyle measured; the first present value wins.
struct CornerRadiusPreference {
    using Value = std::optional<double>;
    static Value defaultValue() { return std::nullopt; }
    static void reduce(Value& value, Value next) {
        if (!value) value = next;
    }
};

// Rounds `corners` of the view by the radius its own height calls for; with `animate` set a new
// radius is stored with animations disabled (the flag is passed on as it stands).
platform::ui::Modifier cornerRadiusStyle(UIRectCorner corners = UIRectCorner::allCorners(),
                                         bool animate = false);

// The assets package's face at `size`.
platform::gfx::Font appFont(FontFactory::FontType type, double size);

// The face at `size`, lines spaced to `lineHeight` (the face's own when absent), and bottom padding
// that balances the face's descent.
struct FontStyle {
    FontFactory::FontType type = FontFactory::FontType::panagram;
    double size = 16;
    std::optional<double> lineHeight;
    platform::ui::Modifier modifier() const;
    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};
platform::ui::Modifier fontStyle(FontFactory::FontType type, double size,
                                 std::optional<double> lineHeight = std::nullopt);

platform::ui::Modifier foregroundColorStyle(platform::gfx::Color color);
// Sets the tint and the accent colour alike.
platform::ui::Modifier tintColorStyle(platform::gfx::Color color);
platform::ui::Modifier textAlignmentStyle(platform::gfx::TextAlignment alignment);

// A frame of the given height and width (absent ones stay free).
struct SizeStyle {
    std::optional<double> height;
    std::optional<double> width;
    platform::ui::Alignment alignment = platform::ui::Alignment::center();
    platform::ui::Modifier modifier() const;
    friend bool operator==(const SizeStyle&, const SizeStyle&) = default;
};

}  // namespace mirevan
