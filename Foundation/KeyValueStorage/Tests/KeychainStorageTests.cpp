#include "StorageTestEnvironment.h"

#include <Core/FileManager.h>
#include <Core/JSONCoding.h>
#include <KeyValueStorage/KeyValueStorageFactory.h>
#include <KeyValueStorage/KeychainStorage.h>
#include <KeyValueStorage/QZSettingsStorageService.h>
#include <Reactive/Sink.h>
#include <Security/Keychain.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace mirevan;

namespace {

class KeychainStorageTests : public ::testing::Test {
protected:
    KeychainStorageTests() { QZSettingsStorageService::resetCache(); }
    ~KeychainStorageTests() override { QZSettingsStorageService::resetCache(); }

    StorageTestEnvironment environment;
    KeychainStorage keychain{KeyValueStorageFactory().makeAppSecureStorage()};
};

TEST_F(KeychainStorageTests, ItemsReadTheirDefaultsUntilSetAndPublishChanges) {
    EXPECT_EQ(keychain.userID(), std::nullopt);
    EXPECT_FALSE(keychain.isUserAuthenticationMigrated.value());
    EXPECT_EQ(keychain.passcode.value(), std::nullopt);

    std::vector<std::optional<std::string>> pins;
    auto subscription =
        keychain.passcode.publisher() | platform::sink([&](auto pin) { pins.push_back(pin); });
    keychain.passcode.set(std::string("1234"));
    // Another storage object over the same namespace sees the item and is heard.
    KeychainStorage(KeyValueStorageFactory().makeAppSecureStorage()).passcode.set(std::nullopt);
    EXPECT_EQ(pins, (std::vector<std::optional<std::string>>{std::nullopt, "1234", std::nullopt}));

    // A publisher made earlier starts from the value at subscription.
    auto later = keychain.passcode.publisher();
    keychain.passcode.set(std::string("9876"));
    std::vector<std::optional<std::string>> seenLater;
    auto lateSubscription = later | platform::sink([&](auto pin) { seenLater.push_back(pin); });
    EXPECT_EQ(seenLater, (std::vector<std::optional<std::string>>{"9876"}));

    keychain.userAuthentication.set(UserAuthenticationData{"u-1", UserAuthenticationData::Token{}, "t-1"});
    EXPECT_EQ(keychain.userID(), "u-1");
    EXPECT_EQ(keychain.accessToken(), "t-1");
    keychain.deviceId.set(std::string("device"));
    EXPECT_EQ(platform::security::Keychain("app.secure", environment.keychain()).string("deviceId"),
              "\"device\"");
}

TEST_F(KeychainStorageTests, CredentialsKeepTheirJsonForm) {
    const UserAuthenticationData apple{"u-1", UserAuthenticationData::Firebase{ExternalAuthType::apple}, "t"};
    const auto json = platform::JSONEncoder().encodeToString(apple);
    EXPECT_EQ(json, R"({"accessToken":"t","authType":{"firebase":{"_0":{"apple":{}}}},"userID":"u-1"})");
    EXPECT_EQ(platform::JSONDecoder().decode<UserAuthenticationData>(json), apple);

    const std::pair<const char*, bool> authTypes[] = {
        {R"({"basic":{}})", true},
        {R"({"token":{},"other":1})", true},
        {R"({"basic":{},"token":{}})", false},
        {R"({})", false},
        {R"({"firebase":{"_0":{"google":{},"apple":{}}}})", false},
        {R"({"basic":true})", false},
    };
    for (const auto& [text, decodes] : authTypes) {
        const auto decode = [&text = text] {
            return platform::JSONDecoder().decode<UserAuthenticationData::AuthType>(std::string(text));
        };
        if (decodes) {
            EXPECT_NO_THROW(decode()) << text;
        } else {
            EXPECT_THROW(decode(), std::exception) << text;
        }
    }
}

TEST_F(KeychainStorageTests, UndecodableCredentialsReadAsAbsentAndAreLogged) {
    platform::security::Keychain("app.secure", environment.keychain())
        .set("{\"userID\":1}", "userAuthentication");
    EXPECT_EQ(keychain.userAuthentication.value(), std::nullopt);
    EXPECT_EQ(environment.errors().size(), 1u);
}

TEST_F(KeychainStorageTests, LegacyCredentialsMoveIntoTheKeychainOnce) {
    QZSettingsStorageService::setValue(std::string("u-7"), KeychainStorage::legacyUserIdKey);
    QZSettingsStorageService::setValue(std::string("t-7"), KeychainStorage::legacyAuthTokenKey);

    keychain.migrateUserAuthenticationIfNeeded();
    EXPECT_EQ(keychain.userAuthentication.value(),
              (UserAuthenticationData{"u-7", UserAuthenticationData::Basic{}, "t-7"}));
    EXPECT_TRUE(keychain.isUserAuthenticationMigrated.value());
    EXPECT_EQ(QZSettingsStorageService::valueForKey(KeychainStorage::legacyUserIdKey), std::nullopt);
    EXPECT_EQ(platform::UserDefaults::standard()->object(KeychainStorage::legacyAuthTokenKey), std::nullopt);

    // Once migrated, later values are left alone.
    QZSettingsStorageService::setValue(std::string("u-8"), KeychainStorage::legacyUserIdKey);
    QZSettingsStorageService::setValue(std::string("t-8"), KeychainStorage::legacyAuthTokenKey);
    keychain.userAuthentication.set(std::nullopt);
    keychain.migrateUserAuthenticationIfNeeded();
    EXPECT_EQ(keychain.userAuthentication.value(), std::nullopt);
}

TEST_F(KeychainStorageTests, AKeychainThatRefusesTheMigratedCredentialsLeavesTheOldOnesForTheNextLaunch) {
    QZSettingsStorageService::setValue(std::string("u-7"), KeychainStorage::legacyUserIdKey);
    QZSettingsStorageService::setValue(std::string("t-7"), KeychainStorage::legacyAuthTokenKey);
    // The keychain's folder is taken by a file: every write of the keychain fails.
    const auto folder = environment.keychain()->fileForService("app.secure").parent_path();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder.parent_path());
    platform::FileManager::defaultManager().write(platform::Data("taken"), folder);

    keychain.migrateUserAuthenticationIfNeeded();
    EXPECT_EQ(keychain.userAuthentication.value(), std::nullopt);
    EXPECT_FALSE(keychain.isUserAuthenticationMigrated.value());
    EXPECT_EQ(QZSettingsStorageService::valueForKey(KeychainStorage::legacyUserIdKey),
              platform::UserDefaults::Value(std::string("u-7")));
    QZSettingsStorageService::resetCache();  // as at the next launch
    EXPECT_EQ(QZSettingsStorageService::valueForKey(KeychainStorage::legacyAuthTokenKey),
              platform::UserDefaults::Value(std::string("t-7")));
    EXPECT_FALSE(environment.errors().empty());

    std::filesystem::remove(folder);
    keychain.migrateUserAuthenticationIfNeeded();
    EXPECT_EQ(keychain.userAuthentication.value(),
              (UserAuthenticationData{"u-7", UserAuthenticationData::Basic{}, "t-7"}));
    EXPECT_TRUE(keychain.isUserAuthenticationMigrated.value());
}

TEST_F(KeychainStorageTests, MigrationNeedsTwoTextsAndNoStoredCredentials) {
    QZSettingsStorageService::setValue(std::string("u-7"), KeychainStorage::legacyUserIdKey);
    QZSettingsStorageService::setValue(std::int64_t{42}, KeychainStorage::legacyAuthTokenKey);
    keychain.migrateUserAuthenticationIfNeeded();
    EXPECT_EQ(keychain.userAuthentication.value(), std::nullopt);
    EXPECT_FALSE(keychain.isUserAuthenticationMigrated.value());

    const UserAuthenticationData current{"u-1", UserAuthenticationData::Token{}, "t-1"};
    keychain.userAuthentication.set(current);
    QZSettingsStorageService::setValue(std::string("t-7"), KeychainStorage::legacyAuthTokenKey);
    keychain.migrateUserAuthenticationIfNeeded();
    EXPECT_EQ(keychain.userAuthentication.value(), current);
    EXPECT_EQ(QZSettingsStorageService::valueForKey(KeychainStorage::legacyUserIdKey),
              platform::UserDefaults::Value(std::string("u-7")));
}

TEST_F(KeychainStorageTests, SettingsClearedThroughTheServiceReadAsNothing) {
    platform::UserDefaults::standard()->set("UserId", std::string("on disk"));
    EXPECT_EQ(QZSettingsStorageService::valueForKey("UserId"),
              platform::UserDefaults::Value(std::string("on disk")));
    QZSettingsStorageService::setValue(std::nullopt, "UserId");
    EXPECT_EQ(QZSettingsStorageService::valueForKey("UserId"), std::nullopt);
    EXPECT_EQ(platform::UserDefaults::standard()->object("UserId"), std::nullopt);
}

}  // namespace
