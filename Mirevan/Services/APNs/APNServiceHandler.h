#pragma once

#include <Mirevan/Services/APNs/APNService.h>
#include <Mirevan/Services/APNs/PushNotificationTapHandler.h>
#include <Mirevan/Utilities/QZAppInitialSetupAware.h>

#include <Services/UserNotificationCenterDelegate.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mirevan {

// The notification center's delegate for the whole run: an opened notification's payload goes,
// once the initial setup has passed, to the main scene's tap handler; without one it waits as the
// pending payload until a tap handler is installed. Notifications that arrive while the app is
// active get no presentation.
class APNService::Handler : public platform::services::UserNotificationCenterDelegate,
                            public std::enable_shared_from_this<APNService::Handler> {
public:
    explicit Handler(std::shared_ptr<QZAppInitialSetupAware> appInitialSetupAware);

    // The user responded to a notification. The completion is called at once, before the payload
    // reaches the tap handler.
    void didReceive(platform::services::UserNotificationCenter& center,
                    const platform::services::NotificationResponse& response,
                    std::function<void()> completionHandler) override;

    // Main thread. A pending payload goes to the new tap handler at once.
    void setTapHandler(std::shared_ptr<PushNotificationTapHandler> tapHandler);
    const std::shared_ptr<PushNotificationTapHandler>& tapHandler() const { return tapHandler_; }
    const std::optional<NotificationPayload>& lastNotificationPayload() const {
        return lastNotificationPayload_;
    }

    // Decodes the payload of a notification's user info (JSON text); a failure is logged and gives
    // none.
    static std::optional<NotificationPayload> payload(const std::string& userInfo);
    void handleTapNotification(const NotificationPayload& payload,
                               const std::shared_ptr<PushNotificationTapHandler>& delegate);

private:
    void handleOpened(const NotificationPayload& payload);

    std::shared_ptr<PushNotificationTapHandler> tapHandler_;
    std::shared_ptr<QZAppInitialSetupAware> appInitialSetupAware_;
    std::optional<NotificationPayload> lastNotificationPayload_;
};

}  // namespace mirevan
