#pragma once

// The process's font list as fontconfig keeps it: installed faces plus the application fonts that
// `FontManager` registered. Not part of the public headers.

#include <Graphics/FontFile.h>
#include <Graphics/FontManager.h>

#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::gfx::internal {

// The face asked for by name (see FontManager.h for how names are matched); absent when unknown.
std::optional<FontFace> findFace(std::string_view name);

// The faces a font file holds; empty when it cannot be read or is no font.
std::vector<FontFace> readFaces(const std::filesystem::path& path);

FontRegistrationResult registerFontFile(const std::filesystem::path& path);

// Changes each time a file is registered, so that per-thread Pango font maps pick the file up.
unsigned fontListGeneration();

// Held while a font map reads the font list: no file is registered meanwhile.
std::unique_lock<std::mutex> lockFontList();

}  // namespace platform::gfx::internal
