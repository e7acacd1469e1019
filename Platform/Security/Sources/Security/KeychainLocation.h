#pragma once

#include <filesystem>

namespace platform::security {

// Where the keychain lives: one sealed file per service in `itemsDirectory`, and the secret key
// that seals them in `keyFile`. The key is kept outside the sandbox so that a copy of the sandbox
// alone does not open the items.
struct KeychainLocation {
    std::filesystem::path itemsDirectory;
    std::filesystem::path keyFile;

    // Items under <root>/Library/Keychains, the key in the file "<root>.keychain-key" beside it.
    static KeychainLocation inSandbox(const std::filesystem::path& sandboxRoot);
};

}  // namespace platform::security
