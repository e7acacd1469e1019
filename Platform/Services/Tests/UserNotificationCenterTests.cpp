#include <Services/UserNotificationCenter.h>

#include <Core/FileManager.h>
#include <Core/NotificationCenter.h>
#include <CoreTesting/TemporaryHome.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include "MainLoopWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace platform::services {
namespace {

constexpr std::uint32_t kAll =
    AuthorizationOptions::badge | AuthorizationOptions::sound | AuthorizationOptions::alert;

// Records what the center asks of it, and answers the active-app question as told.
class RecordingDelegate final : public UserNotificationCenterDelegate {
public:
    void didReceive(UserNotificationCenter&, const NotificationResponse& response,
                    std::function<void()> completionHandler) override {
        responses.push_back(response);
        completionHandler();
    }
    void willPresent(UserNotificationCenter&, const UserNotification& notification,
                     std::function<void(std::uint32_t)> completionHandler) override {
        presented.push_back(notification);
        completionHandler(presentation);
    }

    std::vector<NotificationResponse> responses;
    std::vector<UserNotification> presented;
    std::uint32_t presentation = NotificationPresentationOptions::none;
};

// The window a banner would be drawn in: keeps the banner's two answers for the test to press.
class RecordingBanners final : public NotificationBannerPresenting {
public:
    struct Banner {
        UserNotification notification;
        std::function<void()> opened;
        std::function<void()> dismissed;
    };
    void present(const UserNotification& notification, std::function<void()> opened,
                 std::function<void()> dismissed) override {
        shown.push_back({notification, std::move(opened), std::move(dismissed)});
    }
    void withdraw(const std::string& identifier) override { withdrawn.push_back(identifier); }

    std::vector<Banner> shown;
    std::vector<std::string> withdrawn;
};

class UserNotificationCenterTests : public ::testing::Test {
protected:
    UserNotificationCenterTests() { center.reset(); }
    ~UserNotificationCenterTests() override { center.reset(); }

    // The answer of one request, as its completion received it.
    std::pair<bool, std::optional<ErrorObject>> request(std::uint32_t options = kAll) {
        std::optional<std::pair<bool, std::optional<ErrorObject>>> answer;
        std::atomic<bool> done = false;
        center.requestAuthorization(options, [&](bool granted, std::optional<ErrorObject> error) {
            answer.emplace(granted, std::move(error));
            done = true;
        });
        EXPECT_TRUE(waitFor([&] { return done.load(); }));
        return answer.value_or(std::make_pair(false, std::nullopt));
    }

    void allowEverything() {
        center.setAnswer(true);
        request();
    }

    ManualClockScope clock;
    TemporaryHome home;
    UserNotificationCenter& center = UserNotificationCenter::current();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<RecordingBanners> banners = std::make_shared<RecordingBanners>();
};

TEST_F(UserNotificationCenterTests, TheFirstAnswerIsKeptInTheSandboxAndAnsweredFromThereOn) {
    center.setAnswer(false);
    EXPECT_FALSE(request().first);
    EXPECT_EQ(center.notificationSettings().authorizationStatus, AuthorizationStatus::denied);

    // A later run (nothing held in memory) with a person who would now say yes: the decision stands.
    center.reset();
    center.setAnswer(true);
    EXPECT_FALSE(request().first);
    EXPECT_EQ(center.notificationSettings().authorizationStatus, AuthorizationStatus::denied);
    EXPECT_EQ(center.authorizationRequestCount(), 1);

    // Another sandbox is another installation: undecided.
    TemporaryHome otherInstallation;
    EXPECT_EQ(center.notificationSettings().authorizationStatus, AuthorizationStatus::notDetermined);
    EXPECT_TRUE(request().first);
    const NotificationSettings settings = center.notificationSettings();
    EXPECT_EQ(settings.authorizationStatus, AuthorizationStatus::authorized);
    EXPECT_EQ(settings.badgeSetting, NotificationSetting::enabled);
    EXPECT_EQ(settings.soundSetting, NotificationSetting::enabled);
    EXPECT_EQ(settings.alertSetting, NotificationSetting::enabled);
}

TEST_F(UserNotificationCenterTests, SettingsFollowTheOptionsAskedForAndTheSwitchesLeftOn) {
    center.setAnswer(true);
    request(AuthorizationOptions::alert);
    NotificationSettings settings = center.notificationSettings();
    EXPECT_EQ(settings.alertSetting, NotificationSetting::enabled);
    EXPECT_EQ(settings.badgeSetting, NotificationSetting::disabled);

    center.setAuthorization(AuthorizationStatus::authorized,
                            AuthorizationOptions::sound | AuthorizationOptions::alert);
    center.reset();
    settings = center.notificationSettings();
    EXPECT_EQ(settings.authorizationStatus, AuthorizationStatus::authorized);
    EXPECT_EQ(settings.badgeSetting, NotificationSetting::disabled);
    EXPECT_EQ(settings.soundSetting, NotificationSetting::enabled);
}

TEST_F(UserNotificationCenterTests, AnAnswerWithAnErrorOrAnUnreadableRecordLeavesThePersonUndecided) {
    center.setAnswer(true, ErrorObject("UNErrorDomain", 1, {}));
    const auto [granted, error] = request();
    EXPECT_TRUE(granted);
    EXPECT_TRUE(error.has_value());
    EXPECT_EQ(center.notificationSettings().authorizationStatus, AuthorizationStatus::notDetermined);

    const auto record = FileManager::defaultManager().path(SearchPathDirectory::library) / "Preferences" /
                        "UserNotifications.json";
    FileManager::defaultManager().createDirectory(record.parent_path());
    for (const char* unreadable :
         {"{\"status\": 9, \"enabled\": 7}", "not json", "{\"status\": true}", "[]"}) {
        FileManager::defaultManager().write(Data(std::string_view(unreadable)), record);
        EXPECT_EQ(center.notificationSettings().authorizationStatus, AuthorizationStatus::notDetermined)
            << unreadable;
    }
}

TEST_F(UserNotificationCenterTests, WhileInactiveABannerIsShownAndClickingItOpensTheNotification) {
    allowEverything();
    center.setDelegate(delegate);
    center.setBannerPresenter(banners);
    center.deliverRemoteNotification(
        R"({"aps":{"alert":{"title":"Mira","body":"Hi!"},"badge":1,"category":"message"},"push_type":"robot_message"})");
    ASSERT_TRUE(waitFor([&] { return banners->shown.size() == 1; }));
    const UserNotification shown = banners->shown[0].notification;
    EXPECT_EQ(shown.request.content.title, "Mira");
    EXPECT_EQ(shown.request.content.body, "Hi!");
    EXPECT_EQ(shown.request.content.badge, 1);
    EXPECT_EQ(center.deliveredNotifications().size(), 1u);

    banners->shown[0].opened();
    ASSERT_TRUE(waitFor([&] { return delegate->responses.size() == 1; }));
    EXPECT_EQ(delegate->responses[0].actionIdentifier, kNotificationDefaultActionIdentifier);
    EXPECT_NE(
        delegate->responses[0].notification.request.content.userInfo.find("\"push_type\":\"robot_message\""),
        std::string::npos);
    EXPECT_TRUE(center.deliveredNotifications().empty());
    EXPECT_TRUE(delegate->presented.empty());

    // A second click on a banner already answered does nothing.
    banners->shown[0].opened();
    clock->settle();
    EXPECT_EQ(delegate->responses.size(), 1u);
}

TEST_F(UserNotificationCenterTests, ClosingABannerReachesTheDelegateOnlyForACategoryThatAsks) {
    allowEverything();
    center.setDelegate(delegate);
    center.setBannerPresenter(banners);
    center.setNotificationCategories(
        {{"message", {}, {}, NotificationCategoryOptions::none},
         {"reminder", {}, {}, NotificationCategoryOptions::customDismissAction}});
    center.deliverRemoteNotification(R"({"aps":{"alert":"one","category":"message"}})");
    center.deliverRemoteNotification(R"({"aps":{"alert":"two","category":"reminder"}})");
    ASSERT_TRUE(waitFor([&] { return banners->shown.size() == 2; }));

    banners->shown[0].dismissed();
    banners->shown[1].dismissed();
    ASSERT_TRUE(waitFor([&] { return delegate->responses.size() == 1; }));
    clock->settle();
    ASSERT_EQ(delegate->responses.size(), 1u);
    EXPECT_EQ(delegate->responses[0].actionIdentifier, kNotificationDismissActionIdentifier);
    EXPECT_EQ(delegate->responses[0].notification.request.content.body, "two");
    EXPECT_TRUE(center.deliveredNotifications().empty());
}

TEST_F(UserNotificationCenterTests, WhileActiveTheDelegateDecidesAndByDefaultNothingIsShown) {
    allowEverything();
    center.setDelegate(delegate);
    center.setBannerPresenter(banners);
    NotificationCenter::defaultCenter().post("UIApplicationDidBecomeActiveNotification");
    ASSERT_TRUE(center.isApplicationActive());

    center.deliverRemoteNotification(R"({"aps":{"alert":"quiet"}})");
    ASSERT_TRUE(waitFor([&] { return delegate->presented.size() == 1; }));
    clock->settle();
    EXPECT_TRUE(banners->shown.empty());
    EXPECT_TRUE(center.deliveredNotifications().empty());

    delegate->presentation = NotificationPresentationOptions::banner;
    center.deliverRemoteNotification(R"({"aps":{"alert":"loud"}})");
    ASSERT_TRUE(waitFor([&] { return banners->shown.size() == 1; }));
    EXPECT_EQ(banners->shown[0].notification.request.content.body, "loud");

    NotificationCenter::defaultCenter().post("UIApplicationDidEnterBackgroundNotification");
    EXPECT_FALSE(center.isApplicationActive());
}

TEST_F(UserNotificationCenterTests, NothingIsShownWithoutAlertsAllowedOrForAPayloadThatIsNoObject) {
    center.setBannerPresenter(banners);
    center.deliverRemoteNotification(R"({"aps":{"alert":"undecided"}})");
    center.setAuthorization(AuthorizationStatus::authorized,
                            AuthorizationOptions::badge | AuthorizationOptions::sound);
    center.deliverRemoteNotification(R"({"aps":{"alert":"alerts off"}})");
    center.setAuthorization(AuthorizationStatus::authorized, kAll);
    for (const std::string& bad :
         std::vector<std::string>{"[1,2]", "\"text\"", "{", std::string(100000, '[')})
        center.deliverRemoteNotification(bad);
    center.deliverRemoteNotification(R"({"aps":{"alert":{"title":7},"badge":"many"}})");
    ASSERT_TRUE(waitFor([&] { return banners->shown.size() == 1; }));
    clock->settle();
    ASSERT_EQ(banners->shown.size(), 1u);
    EXPECT_EQ(banners->shown[0].notification.request.content.title, "");
    EXPECT_FALSE(banners->shown[0].notification.request.content.badge.has_value());
}

}  // namespace
}  // namespace platform::services
