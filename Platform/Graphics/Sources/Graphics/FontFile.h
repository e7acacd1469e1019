#pragma once

#include <Graphics/Font.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::gfx {

// One face of a font file, as the file names it.
struct FontFace {
    std::string postScriptName;
    std::string family;  // fontconfig family, as text layout asks for it
    FontWeight weight = FontWeight::regular;
    bool italic = false;

    Font withSize(double size) const { return {family, size, weight, italic}; }
};

// A font file read from disk with the faces it holds. Reading it is what checks that the file is a
// font at all; registering it with `FontManager` makes its faces usable by name.
class FontFile {
public:
    // Absent when the file cannot be read or holds no face.
    static std::optional<FontFile> load(const std::filesystem::path& path);

    const std::filesystem::path& path() const { return path_; }
    const std::vector<FontFace>& faces() const { return faces_; }

private:
    FontFile(std::filesystem::path path, std::vector<FontFace> faces)
        : path_(std::move(path)), faces_(std::move(faces)) {}

    std::filesystem::path path_;
    std::vector<FontFace> faces_;
};

}  // namespace platform::gfx
