#include <Mirevan/Services/Application/FontOverride.h>

#include <CommonAssets/FontFactory.h>

#include <Graphics/Font.h>

namespace mirevan {

void overrideInitialize() {
    static const bool installed = [] {
        const auto regular = FontFactory::font(FontFactory::FontType::moderat, 17);
        FontFactory::font(FontFactory::FontType::moderatMedium, 17);
        platform::gfx::Font::registerFamily("System", regular.resolvedFamily());
        return true;
    }();
    (void)installed;
}

}  // namespace mirevan
