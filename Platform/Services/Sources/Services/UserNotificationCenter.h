#pragma once

#include <Core/ErrorObject.h>
#include <Services/UserNotification.h>
#include <Services/UserNotificationCenterDelegate.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::services {

// The app's notification center: what the person allowed (kept in the sandbox, so it holds across
// runs), the app's categories, and the notifications that arrive.
//
// Nobody is prompted here: the first authorization request takes the answer given with setAnswer
// (granted unless told otherwise) and keeps it; later requests answer the kept decision, as the
// platform answers once the person has decided. setAuthorization changes the kept decision as the
// person would in the system settings.
//
// A notification that arrives while the app is active goes to the delegate's willPresent, and is
// shown only when it asks for a banner; otherwise its banner is shown (when alerts are allowed)
// and stays until the person clicks it (the delegate's didReceive with the default action) or
// closes it. The application's activation notifications keep the active state up to date.
//
// Safe to call from any thread. Completions of requestAuthorization and getNotificationSettings run
// on the global queue; the delegate is called on the main queue.
class UserNotificationCenter {
public:
    using AuthorizationCompletion = std::function<void(bool granted, std::optional<ErrorObject> error)>;

    static UserNotificationCenter& current();

    // Held weakly, as the platform holds it.
    void setDelegate(std::weak_ptr<UserNotificationCenterDelegate> delegate);
    std::shared_ptr<UserNotificationCenterDelegate> delegate() const;

    void setNotificationCategories(std::vector<NotificationCategory> categories);
    std::vector<NotificationCategory> notificationCategories() const;

    // `options` is a bit set of AuthorizationOptions.
    void requestAuthorization(std::uint32_t options, AuthorizationCompletion completion);
    void getNotificationSettings(std::function<void(NotificationSettings)> completion);
    NotificationSettings notificationSettings() const;

    // A remote notification arrived: `userInfo` is its payload as JSON text, an object whose "aps"
    // object may carry "alert" (a text, or an object with "title" and "body"), "badge", "sound" and
    // "category". A payload that is not a JSON object is dropped with a diagnostic.
    void deliverRemoteNotification(const std::string& userInfo);
    // Notifications shown and not yet answered or removed, oldest first.
    std::vector<UserNotification> deliveredNotifications() const;
    void removeDeliveredNotifications(const std::vector<std::string>& identifiers);
    void removeAllDeliveredNotifications();

    // The person clicks a delivered notification's banner, or closes it.
    void openNotification(const std::string& identifier);
    void dismissNotification(const std::string& identifier);

    // Where banners appear, held weakly (the window that shows them belongs to the application);
    // none: notifications are only kept as delivered.
    void setBannerPresenter(std::shared_ptr<NotificationBannerPresenting> presenter);

    bool isApplicationActive() const;
    // Follows the application's notifications by itself; for a program without an application loop.
    void setApplicationActive(bool active);

    // The answer the next undetermined authorization request gets.
    void setAnswer(bool granted, std::optional<ErrorObject> error = std::nullopt);
    // The kept decision, as the person changes it in the system settings: `enabledOptions` (a bit set
    // of AuthorizationOptions) are the switches left on.
    void setAuthorization(AuthorizationStatus status, std::uint32_t enabledOptions);
    int authorizationRequestCount() const;

    // Forgets the delegate, categories, delivered notifications, presenter, answer and request count
    // (tests); what the sandbox keeps stays.
    void reset();

    struct State;

private:
    UserNotificationCenter();
    std::shared_ptr<State> state_;
};

}  // namespace platform::services
