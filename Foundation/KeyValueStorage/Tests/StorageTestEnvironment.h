#pragma once

#include <Logger/Logger.h>
#include <Security/KeychainStore.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// A fresh sandbox and keychain in a temporary folder for each test, with the error lines logged
// meanwhile collected.
class StorageTestEnvironment {
public:
    StorageTestEnvironment();
    ~StorageTestEnvironment();

    const std::filesystem::path& root() const { return root_; }
    std::shared_ptr<platform::security::KeychainStore> keychain() const { return keychain_; }
    std::vector<std::string> errors() const;

private:
    class Capture;

    std::filesystem::path root_;
    std::optional<std::string> previousHome_;
    std::shared_ptr<platform::security::KeychainStore> keychain_;
    std::shared_ptr<Capture> capture_;
};
