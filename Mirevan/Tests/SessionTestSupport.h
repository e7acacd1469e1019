#pragma once

#include <Mirevan/Services/Session/KeychainStorage.h>
#include <Mirevan/Services/Session/QZIdentityService.h>
#include <Mirevan/Services/Session/QZSettingsService.h>
#include <Mirevan/Tests/EntityStoreFixture.h>

#include <CoreTesting/TemporaryHome.h>
#include <Security/KeychainStore.h>

// A temporary sandbox with its own keychain, a default database, and the identity and settings
// services over them.
class SessionFixture : public EntityStoreFixture {
protected:
    void SetUp() override {
        EntityStoreFixture::SetUp();
        keychainStore = std::make_shared<platform::security::KeychainStore>(
            platform::security::KeychainLocation{home.path() / "Keychains", home.path() / "keychain-key"});
        keychain = std::make_shared<mirevan::KeychainStorage>(keychainStore);
        settings = std::make_shared<mirevan::QZSettingsService>();
        identity = std::make_shared<mirevan::QZIdentityService>(keychain, settings);
        settings->setIdentity(identity);
        identity->wakeUp();
    }

    static mirevan::UserAuthenticationData credentials(std::string userId, std::string token = "token") {
        return {std::move(userId), {mirevan::UserAuthenticationData::Kind::token, std::nullopt}, std::move(token)};
    }

    platform::TemporaryHome home;
    std::shared_ptr<platform::security::KeychainStore> keychainStore;
    std::shared_ptr<mirevan::KeychainStorage> keychain;
    std::shared_ptr<mirevan::QZSettingsService> settings;
    std::shared_ptr<mirevan::QZIdentityService> identity;
};
