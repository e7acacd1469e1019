#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace mirevan::common_assets_detail {

inline constexpr std::string_view kBundleName = "CommonAssets_CommonAssets.bundle";

// The resource folder of the package's own code: the build folder where the build lays the bundle
// out. Absent when that folder does not exist (an installed app, a moved build).
std::optional<std::filesystem::path> packageResourceFolder();

}  // namespace mirevan::common_assets_detail
