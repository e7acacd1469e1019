#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::services {

// What the person allowed the app to do with notifications.
enum class AuthorizationStatus {
    notDetermined = 0,
    denied = 1,
    authorized = 2,
    provisional = 3,
    ephemeral = 4
};

// Bit set of what a notification may do: the same values the app stores and reports.
struct AuthorizationOptions {
    static constexpr std::uint32_t badge = 1;
    static constexpr std::uint32_t sound = 2;
    static constexpr std::uint32_t alert = 4;
};

// One switch of the notification settings.
enum class NotificationSetting { notSupported = 0, disabled = 1, enabled = 2 };

struct NotificationSettings {
    AuthorizationStatus authorizationStatus = AuthorizationStatus::notDetermined;
    NotificationSetting badgeSetting = NotificationSetting::disabled;
    NotificationSetting soundSetting = NotificationSetting::disabled;
    NotificationSetting alertSetting = NotificationSetting::disabled;
};

// How a notification that arrives while the app is active is shown (none: not at all).
struct NotificationPresentationOptions {
    static constexpr std::uint32_t none = 0;
    static constexpr std::uint32_t badge = 1;
    static constexpr std::uint32_t sound = 2;
    static constexpr std::uint32_t banner = 16;
    static constexpr std::uint32_t list = 32;
};

struct NotificationCategoryOptions {
    static constexpr std::uint32_t none = 0;
    // The person's dismissing of a notification of the category reaches the delegate too.
    static constexpr std::uint32_t customDismissAction = 1;
};

struct NotificationAction {
    std::string identifier;
    std::string title;

    bool operator==(const NotificationAction&) const = default;
};

struct NotificationCategory {
    std::string identifier;
    std::vector<NotificationAction> actions;
    std::vector<std::string> intentIdentifiers;
    std::uint32_t options = NotificationCategoryOptions::none;

    bool operator==(const NotificationCategory&) const = default;
};

// What a notification shows and carries. `userInfo` is the whole remote payload as JSON text: the
// platform's own "aps" dictionary beside the sender's keys.
struct NotificationContent {
    std::string title;
    std::string body;
    std::optional<int> badge;
    std::string sound;
    std::string categoryIdentifier;
    std::string userInfo = "{}";
};

struct NotificationRequest {
    std::string identifier;
    NotificationContent content;
};

struct UserNotification {
    // Wall time of delivery, seconds since 1970 on the platform clock.
    double date = 0;
    NotificationRequest request;
};

// The person's answer to a delivered notification.
struct NotificationResponse {
    UserNotification notification;
    std::string actionIdentifier;
};

// The action of opening a notification (clicking its banner).
inline constexpr std::string_view kNotificationDefaultActionIdentifier =
    "NotificationDefaultActionIdentifier";
// The action of dismissing a notification (closing its banner).
inline constexpr std::string_view kNotificationDismissActionIdentifier =
    "NotificationDismissActionIdentifier";

}  // namespace platform::services
