#include <CommonAssets/Bundle+CommonAssets.h>
#include <CoreTesting/TemporaryHome.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

using namespace mirevan;
namespace fs = std::filesystem;

namespace {

constexpr const char* kBundleName = "CommonAssets_CommonAssets.bundle";

}  // namespace

TEST(CommonAssetsBundleTests, TheFirstCandidateFolderHoldingTheBundleWins) {
    // Folders relative to a fresh root; the package's resource folder is three levels down.
    const fs::path mainResources = "app/Resources", mainBundle = "app",
                   package = "build/Foundation/CommonAssets";
    struct Case {
        const char* name;
        std::vector<fs::path> bundlesIn;
        bool withPackageFolder;
        std::optional<fs::path> found;
    };
    const std::vector<Case> cases = {
        {"main resources", {mainResources}, true, mainResources},
        {"package folder", {package}, true, package},
        {"main bundle folder", {mainBundle}, true, mainBundle},
        {"three above the package", {""}, true, ""},
        {"two above the package", {"build"}, true, "build"},
        {"main resources before the package", {package, mainResources}, true, mainResources},
        {"package before the main bundle folder", {mainBundle, package}, true, package},
        {"three above before two above", {"build", ""}, true, ""},
        {"no package folder: its neighbours are not searched", {"build"}, false, std::nullopt},
        {"nowhere", {}, true, std::nullopt},
    };
    for (const auto& c : cases) {
        platform::TemporaryHome root;
        for (const auto& folder : {mainResources, package}) fs::create_directories(root.path() / folder);
        for (const auto& folder : c.bundlesIn) fs::create_directories(root.path() / folder / kBundleName);
        auto found =
            findCommonAssetsBundle(root.path() / mainResources, root.path() / mainBundle,
                                   c.withPackageFolder ? std::optional(root.path() / package) : std::nullopt);
        std::optional<fs::path> expected;
        if (c.found) expected = (root.path() / *c.found / kBundleName).lexically_normal();
        EXPECT_EQ(found ? std::optional(found->lexically_normal()) : std::nullopt, expected) << c.name;
    }
}

TEST(CommonAssetsBundleTests, AFileNamedLikeTheBundleIsNoBundle) {
    platform::TemporaryHome root;
    std::ofstream(root.path() / kBundleName) << "";
    EXPECT_EQ(findCommonAssetsBundle(root.path(), root.path(), root.path()), std::nullopt);
}
