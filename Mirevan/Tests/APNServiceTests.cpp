#include <Mirevan/Services/APNs/APNService.h>
#include <Mirevan/Services/APNs/APNServiceHandler.h>
#include <Mirevan/Services/APNs/APNServiceRegistrator.h>

#include <Analytics/Analytics.h>
#include <Analytics/AnalyticsOutput.h>
#include <Core/ErrorObject.h>
#include <CoreTesting/TemporaryHome.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <Services/RemoteNotifications.h>
#include <Services/UserNotificationCenter.h>

#include <gtest/gtest.h>

#include <mutex>

using namespace mirevan;
using platform::services::AuthorizationStatus;
using platform::services::NotificationSetting;
using platform::services::NotificationSettings;

namespace {

struct Recorder final : AnalyticsOutput {
    void track(const AnalyticsEvent& event) override {
        std::lock_guard lock(mutex);
        names.push_back(event.name);
    }
    void setUserProperties(const std::map<std::string, std::optional<std::string>>&) override {}
    void identify(const std::optional<std::string>&) override {}
    std::vector<std::string> taken() {
        std::lock_guard lock(mutex);
        return names;
    }
    std::mutex mutex;
    std::vector<std::string> names;
};

struct TapHandler final : PushNotificationTapHandler {
    void handle(const APNService::NotificationPayload&) override { ++handled; }
    int handled = 0;
};

platform::services::NotificationResponse response(std::string userInfo, std::string_view action) {
    platform::services::NotificationResponse opened;
    opened.notification.request.content.userInfo = std::move(userInfo);
    opened.actionIdentifier = std::string(action);
    return opened;
}

}  // namespace

TEST(APNServiceValues, TokenTextAndCertificateType) {
    EXPECT_EQ(APNService::tokenText({}), "");
    EXPECT_EQ(APNService::tokenText({0x00, 0x0a, 0xab, 0xff}), "000aabff");

    const std::pair<const char*, const char*> bundles[] = {{"com.mirevan.app.adhoc", "adhoc"},
                                                           {"com.mirevan.app.dev", "sandbox"},
                                                           {"com.mirevan.app", "production"},
                                                           {"com.mirevan.dev.app", "production"},
                                                           {"", "production"}};
    for (const auto& [bundle, type] : bundles) EXPECT_EQ(APNService::certificateType(bundle), type) << bundle;
}

TEST(APNServiceValues, OptionsComeOnlyWithFullAuthorization) {
    auto settings = [](AuthorizationStatus status, bool badge) {
        return NotificationSettings{status,
                                    badge ? NotificationSetting::enabled : NotificationSetting::disabled,
                                    NotificationSetting::enabled, NotificationSetting::enabled};
    };
    EXPECT_EQ(APNService::Registrator::options(settings(AuthorizationStatus::authorized, true)), 7);
    EXPECT_EQ(APNService::Registrator::options(settings(AuthorizationStatus::authorized, false)), 6);
    EXPECT_EQ(APNService::Registrator::options(settings(AuthorizationStatus::provisional, true)), 0);
    EXPECT_EQ(APNService::Registrator::options(settings(AuthorizationStatus::denied, true)), 0);
}

class APNServiceTests : public ::testing::Test {
protected:
    void SetUp() override {
        // A registration an earlier test of the process made must not count as this test's.
        platform::services::RemoteNotifications::shared().unregisterForRemoteNotifications();
        platform::services::UserNotificationCenter::current().reset();
        Analytics::reset();
        Analytics::addOutput(analytics);
    }
    void TearDown() override {
        platform::services::UserNotificationCenter::current().reset();
        Analytics::reset();
    }

    platform::TemporaryHome home;
    platform::ManualClockScope clock;
    std::shared_ptr<Recorder> analytics = std::make_shared<Recorder>();
};

TEST_F(APNServiceTests, PermissionAnsweredWithAnErrorRegistersNothingButReportsTheGrant) {
    auto& center = platform::services::UserNotificationCenter::current();
    center.setAnswer(true, platform::ErrorObject("UNErrorDomain", 1));
    auto service = APNService::buildSharedInstance(nullptr);
    std::optional<bool> granted;
    service->registerForRemoteNotifications([&](bool answer) { granted = answer; });
    ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return granted.has_value(); }, 10));

    EXPECT_TRUE(*granted);
    EXPECT_FALSE(platform::services::RemoteNotifications::shared().isRegisteredForRemoteNotifications());
    EXPECT_EQ(analytics->taken(), std::vector<std::string>{"Remote notifications are available"});
    ASSERT_EQ(center.notificationCategories().size(), 1u);
    EXPECT_EQ(center.notificationCategories()[0].identifier, "message");
}

TEST_F(APNServiceTests, OnlyAnOpenedRobotMessageReachesTheTapHandler) {
    APNService service(nullptr);
    auto tap = std::make_shared<TapHandler>();
    service.handler()->setTapHandler(tap);
    auto& center = platform::services::UserNotificationCenter::current();
    const auto opened = platform::services::kNotificationDefaultActionIdentifier;
    const auto dismissed = platform::services::kNotificationDismissActionIdentifier;

    const std::tuple<const char*, std::string_view, int> cases[] = {
        {R"({"push_type":"robot_message","aps":{"alert":"Hi"}})", dismissed, 0},
        {R"({"push_type":"level_up"})", opened, 0},
        {R"({"payload":{}})", opened, 0},
        {R"(["robot_message"])", opened, 0},
        {R"({"push_type":"robot_message","payload":{"chat_id":"c"}})", opened, 1},
    };
    for (const auto& [userInfo, action, handled] : cases) {
        tap->handled = 0;
        int completions = 0;
        service.handler()->didReceive(center, response(userInfo, action), [&] { ++completions; });
        platform::RunLoop::main()->runUntilIdle();
        EXPECT_EQ(completions, 1) << userInfo;
        EXPECT_EQ(tap->handled, handled) << userInfo;
    }
    EXPECT_EQ(analytics->taken(), std::vector<std::string>{"Push received"});
}

TEST_F(APNServiceTests, OfTwoNotificationsOpenedBeforeTheMainSceneOnlyTheLaterIsHandled) {
    APNService service(nullptr);
    auto& center = platform::services::UserNotificationCenter::current();
    const auto opened = platform::services::kNotificationDefaultActionIdentifier;
    service.handler()->didReceive(center, response(R"({"push_type":"robot_message"})", opened), [] {});
    service.handler()->didReceive(center, response(R"({"push_type":"robot_message"})", opened), [] {});
    platform::RunLoop::main()->runUntilIdle();

    auto tap = std::make_shared<TapHandler>();
    service.handler()->setTapHandler(tap);
    EXPECT_EQ(tap->handled, 1);
    EXPECT_FALSE(service.handler()->lastNotificationPayload());
}
