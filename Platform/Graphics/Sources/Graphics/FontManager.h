#pragma once

#include <Graphics/FontFile.h>

namespace platform::gfx {

enum class FontRegistrationResult {
    registered,
    alreadyRegistered,  // this file is registered already; its faces stay usable
    failed,             // the font system refused the file
};

// The process's font manager: font files registered here (fontconfig application fonts) are laid
// out and drawn like installed ones for the rest of the run, on every thread.
//
// A registered file's faces are found by `Font::named` under their PostScript names, and a file
// that holds a single face also under the file's base name ("Brand-Bold" for ".../Brand-Bold.otf"),
// so an app can ship a substitute face under the name its code asks for.
class FontManager {
public:
    static FontRegistrationResult registerFont(const FontFile& file);
};

}  // namespace platform::gfx
