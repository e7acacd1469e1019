#pragma once

#include <Graphics/Font.h>

#include <optional>

namespace mirevan {

// The older screens' app face by an integer type: 6 and 7 are "Muli-Bold", every other type (negative
// ones too) "Muli". The faces travel in the assets bundle and are registered on first use; absent when
// the bundle lacks them. Any thread.
struct QZFont {
    static std::optional<platform::gfx::Font> fontWithType(int type, double size);
    static std::optional<platform::gfx::Font> font(int type, double size) { return fontWithType(type, size); }
    // The face names asked for by weight; there is no italic face, so italic asks for the regular one.
    static std::optional<platform::gfx::Font> mySystemFontOfSize(double size);
    static std::optional<platform::gfx::Font> myBoldSystemFontOfSize(double size);
    static std::optional<platform::gfx::Font> myItalicSystemFontOfSize(double size);
};

}  // namespace mirevan
