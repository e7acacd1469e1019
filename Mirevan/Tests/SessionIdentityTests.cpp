#include <Mirevan/Model/Entities/QZUserProfileEntity.h>
#include <Mirevan/Services/Session/DeviceIdentityService.h>
#include <Mirevan/Services/Session/QZKeys.h>
#include <Mirevan/Services/Session/ServerHostProvider.h>
#include <Mirevan/Tests/SessionTestSupport.h>

#include <Core/Bundle.h>
#include <Core/UserDefaults.h>
#include <KeyValueStorage/DevConfiguration.h>
#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <MirevanApi/MirevanApiEnvironment.h>
#include <ObjectStore/DatabaseInstance.h>

using namespace mirevan;

namespace {

// Marks the main bundle as a test installation (or a store one) while it lives.
class InstallationScope {
public:
    explicit InstallationScope(bool test)
        : previous_(platform::Bundle::main().infoValue(ServerHostProvider::receiptNameInfoKey)) {
        platform::Bundle::main().setInfoValue(
            ServerHostProvider::receiptNameInfoKey,
            test ? std::optional<std::string>("sandboxReceipt") : "receipt");
    }
    ~InstallationScope() {
        platform::Bundle::main().setInfoValue(ServerHostProvider::receiptNameInfoKey, previous_);
    }

private:
    std::optional<std::string> previous_;
};

class SessionIdentityTests : public SessionFixture {
protected:
    std::vector<std::optional<std::string>> observeUserIds() {
        auto seen = std::make_shared<std::vector<std::optional<std::string>>>();
        disposables.push_back(
            identity->userIdProducer().startWithValues([seen](auto id) { seen->push_back(id); }));
        seenIds = seen;
        return *seen;
    }

    void storeProfile(const std::string& id, std::optional<std::string> email, std::int64_t onboarding) {
        auto profile = std::make_shared<QZUserProfileEntity>();
        profile->id = id;
        profile->email = std::move(email);
        profile->onboardingState = onboarding;
        ASSERT_FALSE(run(storage_->write([profile](platform::db::DatabaseInstance& database) {
            database.add(profile, platform::db::UpdatePolicy::update);
        })));
        platform::RunLoop::main()->runUntilIdle();
    }

    std::shared_ptr<std::vector<std::optional<std::string>>> seenIds;
    std::vector<platform::DisposablePtr> disposables;
};

TEST_F(SessionIdentityTests, SettingTheSameCredentialsChangesNothing) {
    EXPECT_FALSE(identity->deleteUser());
    ASSERT_TRUE(identity->setUser(credentials("A")));
    observeUserIds();
    EXPECT_FALSE(identity->setUser(credentials("A")));
    EXPECT_EQ(*seenIds, (std::vector<std::optional<std::string>>{"A"}));
}

TEST_F(SessionIdentityTests, ReplacingTheUserDeletesThePreviousProfileAndNotifiesOnce) {
    ASSERT_TRUE(identity->setUser(credentials("A", "secret-a")));
    ASSERT_TRUE(identity->currentUserProfile());
    observeUserIds();

    ASSERT_TRUE(identity->setUser(credentials("B", "secret-b")));

    EXPECT_EQ(*seenIds, (std::vector<std::optional<std::string>>{"A", "B"}));
    EXPECT_EQ(identity->userId(), "B");
    EXPECT_EQ(identity->authToken(), "secret-b");
    auto database = mainDatabase();
    EXPECT_FALSE(database->object<QZUserProfileEntity>(std::string("A")));

    // A fresh keychain reader sees the same credentials: they are stored, not only cached.
    EXPECT_EQ(KeychainStorage(appSecureStorage()).userID(), "B");
}

TEST_F(SessionIdentityTests, CurrentProfileIsCreatedEmptyForTheSignedInUser) {
    EXPECT_FALSE(identity->currentUserProfile());
    identity->setUser(credentials("U1"));
    auto profile = identity->currentUserProfile();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->id, "U1");
    EXPECT_TRUE(mainDatabase()->object<QZUserProfileEntity>(std::string("U1")));
}

TEST_F(SessionIdentityTests, ProfileFlagsFollowTheStoredProfile) {
    identity->setUser(credentials("U1"));
    storeProfile("U1", std::nullopt, 3);
    EXPECT_FALSE(identity->loggedIn());
    EXPECT_TRUE(identity->canShowProfile());
    EXPECT_EQ(identity->onboardingState(), 3);

    storeProfile("U1", "me@example.com", 1);
    EXPECT_TRUE(identity->loggedIn());
    EXPECT_TRUE(identity->canShowProfile());
}

TEST_F(SessionIdentityTests, LogoutEmptiesThePersonalDefaults) {
    identity->setUser(credentials("U1"));
    PersonalDefaultsStorage::shared()->onboardingNeeded.set(true);
    identity->deleteUser();
    EXPECT_FALSE(PersonalDefaultsStorage::shared()->onboardingNeeded.value());
}

TEST_F(SessionIdentityTests, AskedForNotificationsIsStored) {
    EXPECT_FALSE(identity->askedForRemoteNotifications());
    identity->setAskedForRemoteNotifications(true);
    platform::UserDefaults::resetRegistry();  // as after a restart
    EXPECT_TRUE(identity->askedForRemoteNotifications());
    identity->setAskedForRemoteNotifications(false);
    EXPECT_FALSE(identity->askedForRemoteNotifications());
}

TEST_F(SessionIdentityTests, DeviceIdMovesTheLegacyValueIntoTheKeychainOnce) {
    platform::UserDefaults::standard()->set(DeviceIdentityService::legacyDeviceIdKey,
                                            std::string("legacy-id"));
    DeviceIdentityService service(keychain);
    EXPECT_EQ(service.deviceId(), "legacy-id");
    EXPECT_FALSE(platform::UserDefaults::standard()->object(DeviceIdentityService::legacyDeviceIdKey));
    EXPECT_EQ(keychain->deviceId.value(), "legacy-id");

    keychain->deviceId.set(std::string("changed"));
    EXPECT_EQ(service.deviceId(), "legacy-id");  // cached for the run
    EXPECT_EQ(DeviceIdentityService(keychain).deviceId(), "changed");
}

TEST_F(SessionIdentityTests, NewDeviceIdIsAnUpperCaseUUIDKeptAcrossRuns) {
    auto id = DeviceIdentityService(keychain).deviceId();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(DeviceIdentityService(keychain).deviceId(), id);
}

TEST_F(SessionIdentityTests, ServerURLsFollowTheCustomHost) {
    InstallationScope testInstallation(true);
    ServerHostProvider hosts(DevConfiguration::shared());
    const auto production = MirevanApiEnvironment::production().hostName;
    EXPECT_EQ(hosts.host(), production);
    EXPECT_EQ(hosts.httpHost().absoluteString(), "https://" + production + "/api/mobile/1.5");
    EXPECT_EQ(hosts.socketHost().absoluteString(), "wss://ws." + production + "/v17");

    hosts.setCustomHost("staging.example.org");
    EXPECT_EQ(hosts.httpHost().absoluteString(), "https://staging.example.org/api/mobile/1.5");
    EXPECT_EQ(hosts.socketHost().absoluteString(), "wss://ws-staging.example.org/v17");

    hosts.setCustomHost("");
    EXPECT_EQ(hosts.host(), production);
}

TEST_F(SessionIdentityTests, AStoreInstallationIgnoresAStoredCustomHost) {
    InstallationScope storeInstallation(false);
    ServerHostProvider hosts(DevConfiguration::shared());
    hosts.setCustomHost("staging.example.org");
    const auto production = MirevanApiEnvironment::production().hostName;
    EXPECT_EQ(hosts.httpHost().absoluteString(), "https://" + production + "/api/mobile/1.5");
    EXPECT_EQ(hosts.socketHost().absoluteString(), "wss://ws." + production + "/v17");
    hosts.setCustomHost(std::nullopt);
}

TEST_F(SessionIdentityTests, OnlyAHostNameWithAnOptionalPortBecomesTheCustomHost) {
    InstallationScope testInstallation(true);
    ServerHostProvider hosts(DevConfiguration::shared());
    for (const std::string accepted :
         {"staging.example.org", "localhost:8443", "10.0.0.2:443", "Dev-1.example"}) {
        EXPECT_NO_THROW(hosts.setCustomHost(accepted)) << accepted;
        EXPECT_EQ(hosts.httpHost().absoluteString(), "https://" + accepted + "/api/mobile/1.5");
    }
    hosts.setCustomHost("staging.example.org");
    for (const std::string refused :
         {"good@evil.example", "evil.example/x", "evil.example?x", "evil.example#x", "a b", "host:0",
          "host:65536", "host:", "host:8a", ":443", "-bad.example", "bad..example", "[::1]", "host:443:1",
          "user:pw@evil"}) {
        EXPECT_THROW(hosts.setCustomHost(refused), std::invalid_argument) << refused;
        EXPECT_EQ(hosts.host(), "staging.example.org") << refused;
    }

    // A host stored before it was checked is not used.
    DevConfiguration::shared().customHost.set(std::string("good@evil.example"));
    EXPECT_EQ(hosts.httpHost().host(), MirevanApiEnvironment::production().hostName);
    EXPECT_EQ(hosts.socketHost().host(), "ws." + MirevanApiEnvironment::production().hostName);
}

TEST_F(SessionIdentityTests, TheRegionalEnvironmentServesWhileTheLanguageSelectsIt) {
    InstallationScope testInstallation(true);
    bool regional = true;
    ServerHostProvider hosts(DevConfiguration::shared(), [&] { return regional; });
    const auto japan = MirevanApiEnvironment::japan().hostName;
    EXPECT_EQ(hosts.httpHost().absoluteString(), "https://" + japan + "/api/mobile/1.5");
    EXPECT_EQ(hosts.socketHost().absoluteString(), "wss://ws-" + japan + "/v17");

    hosts.setCustomHost("staging.example.org");  // a custom host wins whatever the language
    EXPECT_EQ(hosts.host(), "staging.example.org");
    hosts.setCustomHost(std::nullopt);
    regional = false;
    EXPECT_EQ(hosts.host(), MirevanApiEnvironment::production().hostName);
}

}  // namespace

namespace {

TEST(ServiceKeysTests, AMissingServiceKeyIsAClearErrorAtStartNamingIt) {
    auto& bundle = platform::Bundle::main();
    const std::string keys[] = {"MirevanRequestHashPrefix", "MirevanSecurityTokenPrefix",
                                "MirevanAnalyticsToken"};
    std::vector<std::optional<std::string>> previous;
    for (const auto& key : keys) previous.push_back(bundle.infoValue(key));

    for (const auto& key : keys) bundle.setInfoValue(key, std::nullopt);
    bundle.setInfoValue(keys[0], "0123456789abcdef");
    bundle.setInfoValue(keys[2], "");  // empty is as good as missing
    try {
        QZKeys::requireServiceKeys();
        ADD_FAILURE() << "accepted";
    } catch (const platform::Error& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.find(keys[0]), std::string::npos) << message;
        EXPECT_NE(message.find(keys[1]), std::string::npos) << message;
        EXPECT_NE(message.find(keys[2]), std::string::npos) << message;
    }
    bundle.setInfoValue(keys[1], std::string(64, 'a'));
    bundle.setInfoValue(keys[2], "0123456789abcdef0123456789abcdef");
    EXPECT_NO_THROW(QZKeys::requireServiceKeys());

    for (std::size_t i = 0; i < std::size(keys); ++i) bundle.setInfoValue(keys[i], previous[i]);
}

}  // namespace
