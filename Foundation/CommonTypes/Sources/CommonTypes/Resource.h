#pragma once

#include <Core/Bundle.h>
#include <Core/Data.h>
#include <Core/URL.h>

#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace mirevan {

// Where a file's contents come from: a path, a resource file of a bundle, or the bytes themselves.
class Resource {
public:
    struct Path {
        std::string path;
        friend bool operator==(const Path&, const Path&) = default;
    };
    struct BundleFile {
        std::string name;
        std::reference_wrapper<const platform::Bundle> bundle;
        // Bundles compare as objects: the same bundle, not an equal one.
        friend bool operator==(const BundleFile& a, const BundleFile& b) {
            return a.name == b.name && a.bundle.get() == b.bundle.get();
        }
    };
    struct Bytes {
        platform::Data data;
        friend bool operator==(const Bytes&, const Bytes&) = default;
    };

    static Resource path(std::string path) { return Resource(Path{std::move(path)}); }
    static Resource bundle(std::string name, const platform::Bundle& bundle) {
        return Resource(BundleFile{std::move(name), std::cref(bundle)});
    }
    static Resource data(platform::Data data) { return Resource(Bytes{std::move(data)}); }

    const std::variant<Path, BundleFile, Bytes>& source() const { return source_; }

    // A file URL for a path; the bundle's URL of the file named exactly `name` (none when the bundle
    // has no such file); none for bytes.
    std::optional<platform::URL> url() const {
        if (const auto* file = std::get_if<Path>(&source_)) return platform::URL::fileURL(file->path, false);
        if (const auto* file = std::get_if<BundleFile>(&source_)) return file->bundle.get().url(file->name);
        return std::nullopt;
    }

    friend bool operator==(const Resource&, const Resource&) = default;

private:
    explicit Resource(std::variant<Path, BundleFile, Bytes> source) : source_(std::move(source)) {}

    std::variant<Path, BundleFile, Bytes> source_;
};

}  // namespace mirevan
