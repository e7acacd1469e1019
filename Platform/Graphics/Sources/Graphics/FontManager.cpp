#include <Graphics/FontManager.h>

#include <Graphics/Internal/FontRegistry.h>

namespace platform::gfx {

FontRegistrationResult FontManager::registerFont(const FontFile& file) {
    return internal::registerFontFile(file.path());
}

}  // namespace platform::gfx
