#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace mirevan {

// Turns a cache key into the name of its file.
class FilenameGenerator {
public:
    virtual ~FilenameGenerator() = default;
    virtual std::string filename(std::string_view key) const = 0;
};

// The lower-case MD5 of the key, then "." and the key's extension when it has a usable one. The
// extension is that of the key's path, read before any query or fragment, and only when it is at most
// eight ASCII letters and digits: a signed URL's query would otherwise make names longer than the file
// system allows, and a name must never carry a separator or a dot-dot.
struct FilenameMD5 final : FilenameGenerator {
    std::string filename(std::string_view key) const override;
    static std::string extension(std::string_view key);
};

}  // namespace mirevan
