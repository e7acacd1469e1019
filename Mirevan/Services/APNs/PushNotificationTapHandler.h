#pragma once

#include <Mirevan/Services/APNs/APNServiceNotificationPayload.h>

namespace mirevan {

// Receives the payloads of opened notifications; the main scene installs one.
class PushNotificationTapHandler {
public:
    virtual ~PushNotificationTapHandler() = default;
    virtual void handle(const APNService::NotificationPayload& payload) = 0;
};

}  // namespace mirevan
