#include <CommonAssets/Bundle+CommonAssets.h>

#include <CommonAssets/Detail/FatalError.h>
#include <CommonAssets/resource_bundle_accessor.h>

#include <vector>

namespace mirevan {

namespace fs = std::filesystem;

namespace {

fs::path withoutLastComponents(fs::path path, int count) {
    if (!path.has_filename()) path = path.parent_path();  // a trailing separator is no component
    for (int i = 0; i < count; ++i) path = path.parent_path();
    return path;
}

}  // namespace

std::optional<fs::path> findCommonAssetsBundle(const fs::path& mainResourceFolder, const fs::path& mainBundleFolder,
                                               const std::optional<fs::path>& packageResourceFolder) {
    std::vector<fs::path> candidates{mainResourceFolder};
    if (packageResourceFolder) candidates.push_back(*packageResourceFolder);
    candidates.push_back(mainBundleFolder);
    if (packageResourceFolder) {
        candidates.push_back(withoutLastComponents(*packageResourceFolder, 3));
        candidates.push_back(withoutLastComponents(*packageResourceFolder, 2));
    }
    for (const auto& folder : candidates) {
        if (folder.empty()) continue;
        fs::path bundle = folder / common_assets_detail::kBundleName;
        std::error_code ec;
        if (fs::is_directory(bundle, ec)) return bundle;
    }
    return std::nullopt;
}

const platform::Bundle& commonAssets() {
    static const platform::Bundle bundle = [] {
        // The main bundle's resources sit in a folder of their own inside it.
        const fs::path& resources = platform::Bundle::main().resourcePath();
        auto path = findCommonAssetsBundle(resources, resources.parent_path(), common_assets_detail::packageResourceFolder());
        if (!path) common_assets_detail::fatalError("Can't find CommonAssets custom bundle.");
        return platform::Bundle(*path, {});
    }();
    return bundle;
}

}  // namespace mirevan
