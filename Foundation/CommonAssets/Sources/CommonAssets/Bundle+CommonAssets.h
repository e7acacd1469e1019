#pragma once

#include <Core/Bundle.h>

#include <filesystem>
#include <optional>

namespace mirevan {

// The assets package's resource bundle "CommonAssets_CommonAssets.bundle" (fonts, images, string
// tables). Found on first use, safely under concurrent first use, and kept for the run; the program
// stops with "Can't find CommonAssets custom bundle." when no candidate folder holds it.
const platform::Bundle& commonAssets();

// The first place that holds the bundle, tried in this order: the main bundle's resource folder, the
// package's resource folder, the main bundle's own folder, and the package's resource folder with
// its last three, then its last two, path components removed (where the build keeps products).
std::optional<std::filesystem::path> findCommonAssetsBundle(
    const std::filesystem::path& mainResourceFolder, const std::filesystem::path& mainBundleFolder,
    const std::optional<std::filesystem::path>& packageResourceFolder);

}  // namespace mirevan
