#include "Security/KeychainLocation.h"

namespace platform::security {

KeychainLocation KeychainLocation::inSandbox(const std::filesystem::path& sandboxRoot) {
    std::filesystem::path root = sandboxRoot;
    if (!root.has_filename()) root = root.parent_path();  // "/a/b/" names the folder "b"
    std::filesystem::path keyFile = root;
    keyFile += ".keychain-key";
    return {root / "Library" / "Keychains", keyFile};
}

}  // namespace platform::security
