#pragma once

#include <Core/Bundle.h>

#include <filesystem>
#include <optional>

namespace mirevan::ChatUI {

// The package's resource bundle "ChatUI_ChatUI.bundle": the main bundle's resource folder holds it
// in an installed app, the package's build folder in a build. Looked up once; when neither holds
// it, an empty bundle in the main bundle's resource folder (its images are then missing, not fatal).
const platform::Bundle& bundle();

namespace detail {
// The build folder the bundle is laid out in; absent when it does not exist.
std::optional<std::filesystem::path> packageResourceFolder();
}  // namespace detail

}  // namespace mirevan::ChatUI
