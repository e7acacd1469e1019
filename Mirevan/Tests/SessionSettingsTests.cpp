#include <Mirevan/Model/Entities/QZUserProfileEntity.h>
#include <Mirevan/Tests/SessionTestSupport.h>

#include <Core/UserDefaults.h>
#include <ObjectStore/DatabaseInstance.h>

using namespace mirevan;

namespace {

class SessionSettingsTests : public SessionFixture {
protected:
    std::vector<std::string> announced;
    void SetUp() override {
        SessionFixture::SetUp();
        observation =
            settings->changes().observeValues([this](std::string name) { announced.push_back(name); });
    }
    platform::DisposablePtr observation;
};

TEST_F(SessionSettingsTests, FreshInstallDefaults) {
    EXPECT_TRUE(settings->isFirstAppLaunch());
    EXPECT_TRUE(settings->isFeedbackHintNeeded());
    EXPECT_EQ(settings->launchCount(), 0);
    EXPECT_FALSE(settings->rateUsShown());
    EXPECT_FALSE(settings->hasUserGoneToAppstoreForReview());
    EXPECT_FALSE(settings->isVoiceEnabled());
}

TEST_F(SessionSettingsTests, CapabilitiesSetTheTogglesAndAnnounceOnlyRealVoiceChanges) {
    settings->updateTogglesWithCapabilities({"voice_mode", "reminders", "personality_cards"});
    EXPECT_TRUE(settings->isVoiceEnabled());
    EXPECT_TRUE(settings->isRemindersEnabled);
    EXPECT_TRUE(settings->isPersonalityCardsEnabled);
    EXPECT_FALSE(settings->isWheelOfFortuneEnabled);

    settings->updateTogglesWithCapabilities({"wheel_of_fortune"});
    settings->updateTogglesWithCapabilities({"wheel_of_fortune"});
    EXPECT_FALSE(settings->isVoiceEnabled());
    EXPECT_TRUE(platform::UserDefaults::standard()->object(QZSettingsService::Keys::isVoiceEnabled));
    EXPECT_TRUE(settings->isWheelOfFortuneEnabled);
    EXPECT_FALSE(settings->isRemindersEnabled);
    EXPECT_EQ(announced, (std::vector<std::string>{"isVoiceEnabled", "isVoiceEnabled"}));
}

TEST_F(SessionSettingsTests, LaunchesCountOnlyForASignedInUser) {
    settings->increaseLaunchCountIfAuthorized();
    EXPECT_EQ(settings->launchCount(), 0);

    identity->setUser(credentials("U1"));
    auto profile = identity->currentUserProfile();
    auto database = mainDatabase();
    database->write([&] {
        profile->email = "me@example.com";
        database->add(profile, platform::db::UpdatePolicy::update);
    });
    ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return identity->loggedIn(); }, 5));
    settings->increaseLaunchCountIfAuthorized();
    settings->increaseLaunchCountIfAuthorized();
    EXPECT_EQ(settings->launchCount(), 2);
}

TEST_F(SessionSettingsTests, LogoutForgetsTheUsersFlagsAndKeepsTheDevicesOnes) {
    settings->setIsVoiceEnabled(true);
    settings->appLaunchedFirstTime();
    settings->increaseLaunchCount();
    settings->setRateUsShown();
    settings->setFeedbackHintShown();
    settings->setHasUserGoneToAppstoreForReview(true);
    settings->setIsRelationshipStatusChangedOnce(true);
    settings->setAvatarNotificationShown(true);
    settings->setTracksLastSeenDates({{"track", platform::Date(1000)}});
    settings->setLastSkippedWidgetId("w1");
    settings->setLastHiddenWidgetId("w2");
    settings->haveBeenReboarding = true;

    platform::UserDefaults::resetRegistry();  // survives a restart
    EXPECT_TRUE(settings->hasUserGoneToAppstoreForReview());
    EXPECT_EQ(settings->tracksLastSeenDates().size(), 1u);

    settings->resetLoginInfo();

    EXPECT_TRUE(settings->isVoiceEnabled());
    EXPECT_FALSE(settings->isFirstAppLaunch());
    EXPECT_EQ(settings->launchCount(), 0);
    EXPECT_FALSE(settings->rateUsShown());
    EXPECT_TRUE(settings->isFeedbackHintNeeded());
    EXPECT_FALSE(settings->hasUserGoneToAppstoreForReview());
    EXPECT_FALSE(settings->isRelationshipStatusChangedOnce());
    EXPECT_FALSE(settings->avatarNotificationShown());
    EXPECT_TRUE(settings->tracksLastSeenDates().empty());
    EXPECT_FALSE(settings->lastSkippedWidgetId());
    EXPECT_FALSE(settings->lastHiddenWidgetId());
    EXPECT_FALSE(settings->haveBeenReboarding);
}

}  // namespace
