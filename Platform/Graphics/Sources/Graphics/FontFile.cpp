#include <Graphics/FontFile.h>

#include <Graphics/Internal/FontRegistry.h>

namespace platform::gfx {

std::optional<FontFile> FontFile::load(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    auto faces = internal::readFaces(path);
    if (faces.empty()) return std::nullopt;
    return FontFile(path, std::move(faces));
}

}  // namespace platform::gfx
