#pragma once

#include <Mirevan/Services/APNs/APNService.h>
#include <Mirevan/Services/APNs/APNServiceNotificationPayload.h>

#include <Runtime/Task.h>
#include <Services/UserNotification.h>

#include <functional>
#include <memory>

namespace mirevan {

// Permission, the notification category and the remote registration.
class APNService::Registrator {
public:
    // The one category the app declares.
    static constexpr const char* kMessageCategory = "message";

    // Sets the category, asks for badge, sound and alert and, when granted without error, registers
    // for remote notifications; reports the outcome to analytics and calls the completion with the
    // granted flag on the main thread.
    void registerForNotifications(std::function<void(bool)> completion = {});
    // The current authorization and options, on the main thread.
    platform::Task<NotificationsAccessModel> notificationsAccessModel();
    // Calls the block with the current option bits on the main thread.
    void notificationsOptions(std::function<void(int)> block);

    // The option bits of the settings: 0 unless authorized.
    static int options(const platform::services::NotificationSettings& settings);
    // Makes the handler the notification center's delegate (held weakly there).
    static void installDelegate(const std::shared_ptr<Handler>& handler);
};

}  // namespace mirevan
