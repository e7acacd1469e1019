#pragma once

#include <Services/UserNotificationCenterDelegate.h>

#include <UI/Kit/UIWindow.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class UIApplication;
class UIWindowScene;
}  // namespace platform::ui

namespace platform::services {

// The notification banners: a window above the app's (alert level) on the app's surface, with one
// banner per shown notification, the newest at the top, below the safe area. Clicking a banner opens
// its notification, its close button dismisses it. Presses that miss every banner go through to the
// windows below, so the app stays usable while banners show. Main thread.
class NotificationBannerWindow final : public ui::UIWindow, public NotificationBannerPresenting {
public:
    static constexpr double kBannerHeight = 72;
    static constexpr double kMargin = 8;

    explicit NotificationBannerWindow(ui::Window& surface);

    void present(const UserNotification& notification, std::function<void()> opened,
                 std::function<void()> dismissed) override;
    void withdraw(const std::string& identifier) override;

    // The identifiers of the banners shown, newest first.
    std::vector<std::string> shownIdentifiers() const;

    ui::UIView* hitTest(gfx::Point p, const ui::UIEvent* event) override;

private:
    struct Banner;
    void layoutBanners();
    std::vector<std::shared_ptr<Banner>> banners_;  // newest first
};

// Connects the push platform to the running application: UIApplication::registerForRemoteNotifications
// goes to RemoteNotifications, whose token or error reaches the application's delegate; banners
// show in a window above the scene's. Keep the window returned (the banners go with it).
std::shared_ptr<NotificationBannerWindow> installPushPlatform(ui::UIApplication& application,
                                                              ui::UIWindowScene& scene);

}  // namespace platform::services
