#pragma once

#include <CoreTesting/TemporaryHome.h>
#include <LoggerTesting/RecordingLogHandler.h>
#include <Security/KeychainStore.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A fresh sandbox (a temporary home) and its keychain for each test, with the error lines logged
// meanwhile collected.
class StorageTestEnvironment {
public:
    StorageTestEnvironment();
    ~StorageTestEnvironment();

    const std::filesystem::path& root() const { return home_.path(); }
    std::shared_ptr<platform::security::KeychainStore> keychain() const { return keychain_; }
    std::vector<std::string> errors() const;

private:
    platform::TemporaryHome home_;
    std::shared_ptr<platform::security::KeychainStore> keychain_;
    mirevan::testing::ScopedLogRecording log_;
};
