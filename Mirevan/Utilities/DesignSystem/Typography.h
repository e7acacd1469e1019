#pragma once

#include <Graphics/Color.h>
#include <Graphics/Font.h>
#include <UI/Kit/NSAttributedString.h>

namespace mirevan::DesignSystem::Typography {

// A text look: face, colour, paragraph alignment and line-height multiple. Components keep one and
// lay it under every text they are given.
struct TextStyle {
    platform::gfx::Font font;
    platform::gfx::Color color;
    platform::ui::NSTextAlignment alignment = platform::ui::NSTextAlignment::natural;
    double lineHeightMultiple = 1;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// Exactly three attributes: a paragraph style (the alignment, a line spacing of 1 point and the
// multiple), the font and the foreground colour.
platform::ui::Attributes textAttributes(const platform::gfx::Font& font, const platform::gfx::Color& color,
                                        platform::ui::NSTextAlignment alignment, double lineHeightMultiple);
platform::ui::Attributes textAttributes(const TextStyle& style);

}  // namespace mirevan::DesignSystem::Typography
