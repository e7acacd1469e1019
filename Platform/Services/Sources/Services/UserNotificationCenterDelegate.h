#pragma once

#include <Services/UserNotification.h>

#include <cstdint>
#include <functional>

namespace platform::services {

class UserNotificationCenter;

// Receives what happens to the app's notifications. Both operations are called on the main queue.
class UserNotificationCenterDelegate {
public:
    virtual ~UserNotificationCenterDelegate() = default;

    // The person opened a notification (the default action), or dismissed one of a category that asks
    // for dismissals. Call `completionHandler` once done.
    virtual void didReceive(UserNotificationCenter& center, const NotificationResponse& response,
                            std::function<void()> completionHandler) = 0;

    // A notification arrived while the app is active: answer how to present it
    // (NotificationPresentationOptions). A delegate that does not override this presents nothing.
    virtual void willPresent(UserNotificationCenter& center, const UserNotification& notification,
                             std::function<void(std::uint32_t options)> completionHandler) {
        (void)center;
        (void)notification;
        completionHandler(NotificationPresentationOptions::none);
    }
};

// Shows a notification's banner above the app's window. Called on the main queue.
class NotificationBannerPresenting {
public:
    virtual ~NotificationBannerPresenting() = default;

    // Shows the banner; `opened` runs when the person clicks it, `dismissed` when they close it
    // (at most one of them, once).
    virtual void present(const UserNotification& notification, std::function<void()> opened,
                         std::function<void()> dismissed) = 0;
    // Takes a banner away unanswered: the notification was removed or answered another way.
    virtual void withdraw(const std::string& identifier) = 0;
};

}  // namespace platform::services
