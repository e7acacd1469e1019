#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::gfx {

enum class FontWeight {
    ultraLight = 100,
    thin = 200,
    light = 300,
    regular = 400,
    medium = 500,
    semibold = 600,
    bold = 700,
    heavy = 800,
    black = 900
};

// Vertical metrics of a font, read from the installed font file, in points. The descender is negative.
struct FontMetrics {
    double ascender = 0;
    double descender = 0;
    double lineHeight = 0;
    double xHeight = 0;
    double capHeight = 0;
};

// A font by family, size and weight. Families are the system's names; each maps to an installed
// free font ("System" → DejaVu Sans unless the app registers another mapping).
struct Font {
    std::string family = "System";
    double size = 17;
    FontWeight weight = FontWeight::regular;
    bool italic = false;

    static Font system(double size, FontWeight weight = FontWeight::regular) {
        return {"System", size, weight, false};
    }
    static Font body() { return system(17); }
    static Font monospaced(double size) { return {"Monospaced", size, FontWeight::regular, false}; }

    Font withSize(double s) const {
        Font f = *this;
        f.size = s;
        return f;
    }
    Font withWeight(FontWeight w) const {
        Font f = *this;
        f.weight = w;
        return f;
    }
    Font italicized() const {
        Font f = *this;
        f.italic = true;
        return f;
    }

    // The installed family drawn for this font.
    std::string resolvedFamily() const;
    FontMetrics metrics() const;

    // The face with this PostScript name (or the name of a registered font file; see FontManager.h)
    // at this size; absent when the system does not know the face. Any thread.
    static std::optional<Font> named(std::string_view name, double size);

    // Maps a family name the app uses to an installed family (fontconfig name). Main thread, at start-up.
    static void registerFamily(std::string_view name, std::string_view installedFamily);

    friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace platform::gfx
