#include <CommonAssets/Bundle+CommonAssets.h>

#include <CommonAssets/Detail/FatalError.h>
#include <CommonAssets/resource_bundle_accessor.h>

#include <array>

namespace mirevan {

namespace fs = std::filesystem;

namespace {

fs::path withoutLastComponents(fs::path path, int count) {
    if (!path.has_filename()) path = path.parent_path();  // a trailing separator is no component
    for (int i = 0; i < count; ++i) path = path.parent_path();
    return path;
}

}  // namespace

std::optional<fs::path> findCommonAssetsBundle(const fs::path& mainResourceFolder,
                                               const fs::path& mainBundleFolder,
                                               const std::optional<fs::path>& packageResourceFolder) {
    const std::array<std::optional<fs::path>, 5> candidates{
        mainResourceFolder,
        packageResourceFolder,
        mainBundleFolder,
        packageResourceFolder ? std::optional(withoutLastComponents(*packageResourceFolder, 3))
                              : std::nullopt,
        packageResourceFolder ? std::optional(withoutLastComponents(*packageResourceFolder, 2))
                              : std::nullopt,
    };
    for (const auto& folder : candidates) {
        if (!folder || folder->empty()) continue;
        fs::path bundle = *folder / common_assets_detail::kBundleName;
        std::error_code ec;
        if (fs::is_directory(bundle, ec)) return bundle;
    }
    return std::nullopt;
}

const platform::Bundle& commonAssets() {
    static const platform::Bundle bundle = [] {
        // The main bundle's resources sit in a folder of their own inside it.
        const fs::path& resources = platform::Bundle::main().resourcePath();
        auto path = findCommonAssetsBundle(resources, resources.parent_path(),
                                           common_assets_detail::packageResourceFolder());
        if (!path) common_assets_detail::fatalError("Can't find CommonAssets custom bundle.");
        return platform::Bundle(*path, {});
    }();
    return bundle;
}

}  // namespace mirevan
