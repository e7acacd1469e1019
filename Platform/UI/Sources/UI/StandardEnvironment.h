#pragma once

#include <UI/EnvironmentValues.h>

#include <Graphics/Font.h>
#include <Graphics/Gradient.h>
#include <Graphics/TextLayout.h>

#include <optional>

namespace platform::ui {

// The environment values that the built-in views read.
struct FontKey {
    using Value = gfx::Font;
    static Value defaultValue() { return gfx::Font::body(); }
};
struct ForegroundStyleKey {
    using Value = gfx::Paint;
    static Value defaultValue() { return gfx::Color::black(); }
};
struct LineLimitKey {
    using Value = std::optional<int>;
    static Value defaultValue() { return std::nullopt; }
};
struct MultilineTextAlignmentKey {
    using Value = gfx::TextAlignment;
    static Value defaultValue() { return gfx::TextAlignment::leading; }
};
struct TruncationModeKey {
    using Value = gfx::TruncationMode;
    static Value defaultValue() { return gfx::TruncationMode::tail; }
};
struct LineSpacingKey {
    using Value = double;
    static Value defaultValue() { return 0; }
};
struct DisplayScaleKey {
    using Value = double;
    static Value defaultValue() { return 3; }
};
// The colour of controls (absent: each control's own), and the accent colour of selections.
struct TintColorKey {
    using Value = std::optional<gfx::Color>;
    static Value defaultValue() { return std::nullopt; }
};
struct AccentColorKey {
    using Value = std::optional<gfx::Color>;
    static Value defaultValue() { return std::nullopt; }
};
// The width of one device pixel, in points.
struct PixelLengthKey {
    using Value = double;
    static Value defaultValue() { return 1.0 / 3; }
};
struct IsEnabledKey {
    using Value = bool;
    static Value defaultValue() { return true; }
};

}  // namespace platform::ui
