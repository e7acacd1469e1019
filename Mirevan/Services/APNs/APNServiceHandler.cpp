#include <Mirevan/Services/APNs/APNServiceHandler.h>

#include <Analytics/Analytics.h>
#include <Core/JSONText.h>
#include <Logger/Logger.h>
#include <Runtime/DispatchQueue.h>
#include <nlohmann/json.hpp>

namespace mirevan {

APNService::Handler::Handler(std::shared_ptr<QZAppInitialSetupAware> appInitialSetupAware)
    : appInitialSetupAware_(std::move(appInitialSetupAware)) {}

std::optional<APNService::NotificationPayload> APNService::Handler::payload(const std::string& userInfo) {
    try {
        return NotificationPayload::decode(platform::parseJSON(userInfo));
    } catch (const std::exception& error) {
        LogError(std::string("Failed to parse bot notification: ") + error.what());
        return std::nullopt;
    }
}

void APNService::Handler::didReceive(platform::services::UserNotificationCenter&,
                                     const platform::services::NotificationResponse& response,
                                     std::function<void()> completionHandler) {
    auto decoded = payload(response.notification.request.content.userInfo);
    if (decoded && response.actionIdentifier == platform::services::kNotificationDefaultActionIdentifier) {
        platform::DispatchQueue::main()->async(
            weak_from_this(), [opened = *decoded](Handler& self) { self.handleOpened(opened); });
    }
    if (completionHandler) completionHandler();
}

void APNService::Handler::handleOpened(const NotificationPayload& opened) {
    if (tapHandler_)
        handleTapNotification(opened, tapHandler_);
    else
        lastNotificationPayload_ = opened;
}

void APNService::Handler::setTapHandler(std::shared_ptr<PushNotificationTapHandler> tapHandler) {
    tapHandler_ = std::move(tapHandler);
    if (!tapHandler_ || !lastNotificationPayload_) return;
    auto pending = *std::exchange(lastNotificationPayload_, std::nullopt);
    handleTapNotification(pending, tapHandler_);
}

void APNService::Handler::handleTapNotification(const NotificationPayload& opened,
                                                const std::shared_ptr<PushNotificationTapHandler>& delegate) {
    LogInfo("Handle tap on notification with payload: " + opened.description());
    Analytics::track("Push received", {{"type", std::string("message")}});
    auto hand = [opened, delegate] {
        if (delegate) delegate->handle(opened);
    };
    if (appInitialSetupAware_)
        appInitialSetupAware_->executeAfterInitialSetup(std::move(hand));
    else
        hand();
}

}  // namespace mirevan
