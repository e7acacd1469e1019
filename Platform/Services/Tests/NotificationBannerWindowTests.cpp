#include <Services/NotificationBannerWindow.h>
#include <Services/RemoteNotifications.h>
#include <Services/UserNotificationCenter.h>

#include <CoreTesting/TemporaryHome.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/UIApplication.h>
#include <UI/Kit/UIControls.h>
#include <UI/Kit/UIWindowScene.h>

#include "MainLoopWait.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::services {
namespace {

using Kind = ui::PointerEvent::Kind;

class OpenedNotifications final : public UserNotificationCenterDelegate {
public:
    void didReceive(UserNotificationCenter&, const NotificationResponse& response,
                    std::function<void()> completionHandler) override {
        actions.push_back(response.actionIdentifier);
        completionHandler();
    }
    std::vector<std::string> actions;
};

// The app's own window with one button over all of it, and the banners installed above it as the
// program installs them.
class NotificationBannerWindowTests : public ::testing::Test {
protected:
    NotificationBannerWindowTests() {
        center.reset();
        center.setAuthorization(AuthorizationStatus::authorized, AuthorizationOptions::alert);
        center.setDelegate(opened);
        appButton->setFrame({0, 0, 390, 844});
        appButton->addTarget(ui::UIControlEvents::touchUpInside, [this](ui::UIControl&) { ++appTaps; });
        appWindow->addSubview(appButton);
        appWindow->makeKeyAndVisible();
        banners = installPushPlatform(application, scene);
    }
    ~NotificationBannerWindowTests() override {
        center.reset();
        application.reset();
        RemoteNotifications::shared().setRegistrationHandlers({}, {});
    }

    void tap(gfx::Point p) {
        ui::UIWindow::sendPointer(scene.surface(), {Kind::down, 0, p, clock->uptime()});
        ui::UIWindow::sendPointer(scene.surface(), {Kind::up, 0, p, clock->uptime()});
        clock->settle();
    }
    std::string deliver(const std::string& body) {
        center.deliverRemoteNotification(R"({"aps":{"alert":{"title":"Mira","body":")" + body + R"("}}})");
        const std::size_t before = banners->shownIdentifiers().size();
        EXPECT_TRUE(waitFor([&] { return banners->shownIdentifiers().size() > before; }));
        return banners->shownIdentifiers().front();
    }
    // The middle of the banner at `index` (0: the newest, at the top).
    static gfx::Point bannerAt(std::size_t index) {
        const double top = NotificationBannerWindow::kMargin +
                           static_cast<double>(index) *
                               (NotificationBannerWindow::kBannerHeight + NotificationBannerWindow::kMargin);
        return {150, top + NotificationBannerWindow::kBannerHeight / 2};
    }

    ManualClockScope clock;
    TemporaryHome home;
    UserNotificationCenter& center = UserNotificationCenter::current();
    ui::UIApplication& application = ui::UIApplication::shared();
    ui::UIWindowScene scene{ui::Window::Configuration{{390, 844}, 2, {}}};
    std::shared_ptr<ui::UIWindow> appWindow = std::make_shared<ui::UIWindow>(scene.surface());
    std::shared_ptr<ui::UIButton> appButton = std::make_shared<ui::UIButton>();
    int appTaps = 0;
    std::shared_ptr<OpenedNotifications> opened = std::make_shared<OpenedNotifications>();
    std::shared_ptr<NotificationBannerWindow> banners;
};

TEST_F(NotificationBannerWindowTests, ClickingABannerOpensItsNotificationAndTakesItAway) {
    const std::string older = deliver("first");
    const std::string newer = deliver("second");
    EXPECT_EQ(banners->shownIdentifiers(), (std::vector<std::string>{newer, older}));

    tap(bannerAt(1));
    ASSERT_TRUE(waitFor([&] { return opened->actions.size() == 1; }));
    EXPECT_EQ(opened->actions[0], kNotificationDefaultActionIdentifier);
    EXPECT_EQ(banners->shownIdentifiers(), std::vector<std::string>{newer});
    ASSERT_EQ(center.deliveredNotifications().size(), 1u);
    EXPECT_EQ(center.deliveredNotifications()[0].request.identifier, newer);
    EXPECT_EQ(appTaps, 0);
}

TEST_F(NotificationBannerWindowTests, TheCloseButtonDismissesAndPressesBesideBannersReachTheApp) {
    deliver("hello");
    const gfx::Point close{390 - NotificationBannerWindow::kMargin - 6 - 16,
                           NotificationBannerWindow::kMargin + 22};
    tap(close);
    ASSERT_TRUE(waitFor([&] { return banners->shownIdentifiers().empty(); }));
    EXPECT_TRUE(center.deliveredNotifications().empty());
    EXPECT_TRUE(opened->actions.empty());  // the category asks for no dismissals

    tap({200, 600});
    EXPECT_EQ(appTaps, 1);
}

TEST_F(NotificationBannerWindowTests, TheApplicationsRegistrationReachesItsDelegateWithTheKeptToken) {
    class Registrations final : public ui::UIApplicationDelegate {
    public:
        void applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::UIApplication&,
                                                                         const Data& token) override {
            tokens.push_back(token);
        }
        std::vector<Data> tokens;
    };
    auto delegate = std::make_shared<Registrations>();
    application.setDelegate(delegate);
    application.registerForRemoteNotifications();
    ASSERT_TRUE(waitFor([&] { return delegate->tokens.size() == 1; }));
    EXPECT_EQ(delegate->tokens[0], RemoteNotifications::shared().deviceToken());
    EXPECT_TRUE(application.isRegisteredForRemoteNotifications());
    RemoteNotifications::shared().unregisterForRemoteNotifications();
}

}  // namespace
}  // namespace platform::services
