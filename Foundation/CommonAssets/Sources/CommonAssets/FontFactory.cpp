#include <CommonAssets/FontFactory.h>

#include <CommonAssets/Bundle+CommonAssets.h>
#include <CommonAssets/Detail/FatalError.h>
#include <Core/Bundle.h>
#include <Graphics/FontFile.h>
#include <Graphics/FontManager.h>

#include <array>
#include <string>

namespace mirevan::FontFactory {

namespace {

constexpr std::string_view kFileExtension = "otf";

constexpr std::array<std::pair<FontType, std::string_view>, 3> kRawValues{{
    {FontType::panagram, "PPPangramSansRounded-Bold"},
    {FontType::moderat, "Moderat-Regular"},
    {FontType::moderatMedium, "Moderat-Medium"},
}};

[[noreturn]] void cannotCreateFont(std::string_view name, std::string_view fileExtension) {
    common_assets_detail::fatalError("Couldn't create font from filename: " + std::string(name) +
                                     " with extension " + std::string(fileExtension));
}

}  // namespace

std::string_view rawValue(FontType type) {
    for (const auto& [candidate, raw] : kRawValues)
        if (candidate == type) return raw;
    return {};
}

std::optional<FontType> fontType(std::string_view raw) {
    for (const auto& [type, candidate] : kRawValues)
        if (candidate == raw) return type;
    return std::nullopt;
}

platform::gfx::Font font(FontType type, double size) {
    return font(rawValue(type), size, commonAssets);
}

platform::gfx::Font font(std::string_view name, double size,
                         const std::function<const platform::Bundle&()>& bundle) {
    if (auto known = platform::gfx::Font::named(name, size)) return *known;
    registerFont(bundle(), name, kFileExtension);
    if (auto registered = platform::gfx::Font::named(name, size)) return *registered;
    common_assets_detail::fatalError("Couldn't create font " + std::string(name));
}

void registerFont(const platform::Bundle& bundle, std::string_view name, std::string_view fileExtension) {
    auto url = bundle.url(name, fileExtension);
    if (!url) cannotCreateFont(name, fileExtension);
    auto file = platform::gfx::FontFile::load(url->filePath());
    if (!file) cannotCreateFont(name, fileExtension);
    // Another thread may have registered the file a moment ago: that is fine, the face is there.
    platform::gfx::FontManager::registerFont(*file);
}

}  // namespace mirevan::FontFactory
