#include <Mirevan/Networking/Socket/QZSocketClient.h>
#include <Mirevan/Services/Session/QZLockSettings.h>
#include <Mirevan/Tests/SessionTestSupport.h>

#include <Analytics/Analytics.h>
#include <Analytics/AnalyticsSdkOutput.h>
#include <KeyValueStorage/QZSettingsStorageService.h>
#include <Runtime/ManualClock.h>
#include <Services/AnalyticsSdk.h>

#include <gtest/gtest.h>

namespace {

using mirevan::QZLockSettings;
using mirevan::QZSettingsStorageService;

class QZLockSettingsTests : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        QZSettingsStorageService::resetCache();
        mirevan::Analytics::reset();
        mirevan::Analytics::addOutput(std::make_shared<mirevan::AnalyticsSdkOutput>(&analyticsSdk));
    }
    void TearDown() override {
        mirevan::Analytics::reset();
        SessionFixture::TearDown();
    }

    std::vector<std::string> events() const {
        std::vector<std::string> names;
        for (const auto& event : analyticsSdk.events()) names.push_back(event.name);
        return names;
    }

    void post(std::string_view name) {
        platform::NotificationCenter::defaultCenter().post(std::string(name));
    }

    platform::ManualClockScope clock;
    platform::services::AnalyticsSdk analyticsSdk;
};

TEST_F(QZLockSettingsTests, ThePinIsDueAfterTheWholeMinutesAwayReachTheTimeout) {
    auto& lock = *identity->lockSettings();
    struct Case {
        std::int64_t timeoutMinutes;
        double secondsAway;
        bool due;
    };
    const Case cases[] = {{0, 0, true}, {5, 299.9, false}, {5, 300, true}, {1, 59, false}, {1, 61, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.timeoutMinutes << " min, " << c.secondsAway << " s");
        lock.setPasscodeRequestTimeout(c.timeoutMinutes);
        post(mirevan::kQZApplicationWillResignActiveNotification);
        clock->advance(c.secondsAway);
        EXPECT_EQ(lock.shouldShowPinLock(), c.due);
        post(mirevan::kQZApplicationDidBecomeActiveNotification);
        EXPECT_TRUE(lock.shouldShowPinLock()) << "no moment of leaving is recorded";
    }
    EXPECT_EQ(platform::UserDefaults::standard()->stringForKey(QZLockSettings::passcodeTimeoutKey), "1");
}

TEST_F(QZLockSettingsTests, TheLockIsNeededOnlyWithAPinAndALogoutRemovesItWithoutAnEvent) {
    auto lock = identity->lockSettings();
    EXPECT_FALSE(identity->isPinLockNeeded());
    lock->setPasscode("1234");
    EXPECT_TRUE(identity->isPinLockNeeded());
    EXPECT_EQ(keychain->passcode.value(), "1234");
    EXPECT_FALSE(platform::UserDefaults::standard()->object("Passcode"))
        << "the PIN stays out of the settings";
    lock->setPasscode("");
    EXPECT_FALSE(identity->isPinLockNeeded());
    lock->setPasscode("4321");
    lock->resetPasscodeWithoutAnalytics();
    EXPECT_FALSE(lock->passcode());
    EXPECT_EQ(events(),
              (std::vector<std::string>{"Passcode enabled", "Passcode disabled", "Passcode enabled"}));
}

TEST_F(QZLockSettingsTests, APinLeftInThePlainSettingsMovesToTheKeychain) {
    QZSettingsStorageService::setValue(std::string("2468"), "Passcode");
    auto lock = identity->lockSettings();
    EXPECT_EQ(lock->passcode(), "2468");
    EXPECT_EQ(keychain->passcode.value(), "2468");
    EXPECT_FALSE(QZSettingsStorageService::valueForKey("Passcode"));
    EXPECT_TRUE(lock->isPasscodeSet());
}

}  // namespace
