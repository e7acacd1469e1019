#pragma once

#include <KeyValueStorage/KeychainStorage.h>
#include <KeyValueStorage/KeychaingStorage.h>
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
        keychain = std::make_shared<mirevan::KeychainStorage>(appSecureStorage());
        settings = std::make_shared<mirevan::QZSettingsService>();
        identity = std::make_shared<mirevan::QZIdentityService>(keychain, settings);
        settings->setIdentity(identity);
        identity->wakeUp();
    }

    // The "app.secure" items of this sandbox's keychain.
    std::shared_ptr<mirevan::KeyValueStoring> appSecureStorage() const {
        return std::make_shared<mirevan::KeychaingStorage>(
            "app.secure", std::make_shared<mirevan::StorageChangesObserver>(), keychainStore);
    }

    static mirevan::UserAuthenticationData credentials(std::string userId, std::string token = "token") {
        return {mirevan::Identifier<mirevan::User>(std::move(userId)),
                mirevan::UserAuthenticationData::Token{}, std::move(token)};
    }

    platform::TemporaryHome home;
    std::shared_ptr<platform::security::KeychainStore> keychainStore;
    std::shared_ptr<mirevan::KeychainStorage> keychain;
    std::shared_ptr<mirevan::QZSettingsService> settings;
    std::shared_ptr<mirevan::QZIdentityService> identity;
};
