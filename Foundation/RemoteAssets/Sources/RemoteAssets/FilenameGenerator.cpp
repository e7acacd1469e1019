#include <RemoteAssets/FilenameGenerator.h>

#include <Core/Digest.h>

#include <algorithm>
#include <cctype>

namespace mirevan {

std::string FilenameMD5::extension(std::string_view key) {
    const auto end = key.find_first_of("?#");
    std::string_view path = key.substr(0, end);
    if (const auto slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos) return {};
    const std::string_view extension = path.substr(dot + 1);
    constexpr std::size_t kMaxLength = 8;
    const bool usable = !extension.empty() && extension.size() <= kMaxLength &&
                        std::all_of(extension.begin(), extension.end(),
                                    [](unsigned char c) { return c < 0x80 && std::isalnum(c); });
    return usable ? std::string(extension) : std::string();
}

std::string FilenameMD5::filename(std::string_view key) const {
    std::string name = platform::md5Hex(key);
    if (auto ext = extension(key); !ext.empty()) name += "." + ext;
    return name;
}

}  // namespace mirevan
