#pragma once

#include <Graphics/Font.h>

#include <functional>
#include <optional>
#include <string_view>

namespace platform {
class Bundle;
}

// The app's custom faces, by kind and size. Their files travel in the CommonAssets resource bundle
// and are registered with the font manager only when a face is first asked for and the system does
// not know it yet; every other request is a plain lookup by name. Nothing is kept here: the
// platform's font list is the only state. Any thread.
namespace mirevan::FontFactory {

// Each raw value is the face's PostScript name and the base name of its ".otf" file in the bundle.
enum class FontType { panagram, moderat, moderatMedium };

std::string_view rawValue(FontType type);
// The type whose raw value is exactly this text; absent for any other.
std::optional<FontType> fontType(std::string_view rawValue);

// The face at this size (points, passed on unchanged). Never absent: the program stops with
// "Couldn't create font " + raw value when the face cannot be had.
platform::gfx::Font font(FontType type, double size);

// Registers the font file `name`.`fileExtension` of `bundle` with the font manager for this process.
// The program stops with "Couldn't create font from filename: …" when the bundle lacks the file or
// it is no font. A file registered before fails harmlessly and is no error.
void registerFont(const platform::Bundle& bundle, std::string_view name, std::string_view fileExtension);

// What `font(type, size)` does, for any face name: `bundle` is asked for only when the face must be
// registered.
platform::gfx::Font font(std::string_view name, double size,
                         const std::function<const platform::Bundle&()>& bundle);

}  // namespace mirevan::FontFactory
