#include <Mirevan/Utilities/DesignSystem/QZFont.h>

#include <CommonAssets/Bundle+CommonAssets.h>
#include <Core/Bundle.h>
#include <Graphics/FontFile.h>
#include <Graphics/FontManager.h>

#include <string_view>

namespace mirevan {

namespace {

constexpr std::string_view kRegularFace = "Muli";
constexpr std::string_view kBoldFace = "Muli-Bold";

std::optional<platform::gfx::Font> appFont(std::string_view name, double size) {
    if (auto known = platform::gfx::Font::named(name, size)) return known;
    const auto url = commonAssets().url(name, "otf");
    if (!url) return std::nullopt;
    auto file = platform::gfx::FontFile::load(url->filePath());
    if (!file) return std::nullopt;
    // A face another thread registered a moment ago fails harmlessly here and is found below.
    platform::gfx::FontManager::registerFont(*file);
    return platform::gfx::Font::named(name, size);
}

}  // namespace

std::optional<platform::gfx::Font> QZFont::fontWithType(int type, double size) {
    return appFont(type == 6 || type == 7 ? kBoldFace : kRegularFace, size);
}

std::optional<platform::gfx::Font> QZFont::mySystemFontOfSize(double size) {
    return appFont(kRegularFace, size);
}

std::optional<platform::gfx::Font> QZFont::myBoldSystemFontOfSize(double size) {
    return appFont(kBoldFace, size);
}

std::optional<platform::gfx::Font> QZFont::myItalicSystemFontOfSize(double size) {
    return appFont(kRegularFace, size);
}

}  // namespace mirevan
