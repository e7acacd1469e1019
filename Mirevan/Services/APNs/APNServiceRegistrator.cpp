#include <Mirevan/Services/APNs/APNServiceRegistrator.h>

#include <Mirevan/Services/APNs/APNServiceHandler.h>

#include <Analytics/Analytics.h>
#include <Logger/Logger.h>
#include <Runtime/DispatchQueue.h>
#include <Services/RemoteNotifications.h>
#include <Services/UserNotificationCenter.h>

namespace mirevan {

namespace {

using platform::services::AuthorizationOptions;
using platform::services::AuthorizationStatus;
using platform::services::NotificationSetting;
using platform::services::UserNotificationCenter;

void onMain(std::function<void()> work) {
    auto main = platform::DispatchQueue::main();
    if (main->isCurrent())
        work();
    else
        main->async(std::move(work));
}

}  // namespace

void APNService::Registrator::installDelegate(const std::shared_ptr<Handler>& handler) {
    UserNotificationCenter::current().setDelegate(handler);
}

void APNService::Registrator::registerForNotifications(std::function<void(bool)> completion) {
    auto& center = UserNotificationCenter::current();
    center.setNotificationCategories(
        {{kMessageCategory, {}, {}, platform::services::NotificationCategoryOptions::none}});
    center.requestAuthorization(
        AuthorizationOptions::badge | AuthorizationOptions::sound | AuthorizationOptions::alert,
        [completion = std::move(completion)](bool granted, std::optional<platform::ErrorObject> error) {
            if (error) {
                LogError("Error while requesting notification permission: " + error->localizedDescription());
            } else if (granted) {
                onMain([] {
                    platform::services::RemoteNotifications::shared().registerForRemoteNotifications();
                });
            }
            Analytics::track(granted ? "Remote notifications are available"
                                     : "Remote notifications are unavailable");
            if (completion) onMain([completion, granted] { completion(granted); });
        });
}

int APNService::Registrator::options(const platform::services::NotificationSettings& settings) {
    if (settings.authorizationStatus != AuthorizationStatus::authorized) return 0;
    int options = 0;
    if (settings.badgeSetting == NotificationSetting::enabled) options |= APNService::badge;
    if (settings.soundSetting == NotificationSetting::enabled) options |= APNService::sound;
    if (settings.alertSetting == NotificationSetting::enabled) options |= APNService::alert;
    return options;
}

void APNService::Registrator::notificationsOptions(std::function<void(int)> block) {
    UserNotificationCenter::current().getNotificationSettings(
        [block = std::move(block)](platform::services::NotificationSettings settings) {
            onMain([block, value = options(settings)] { block(value); });
        });
}

platform::Task<APNService::NotificationsAccessModel> APNService::Registrator::notificationsAccessModel() {
    co_await platform::switchTo(platform::DispatchQueue::main());
    const auto settings = UserNotificationCenter::current().notificationSettings();
    co_return NotificationsAccessModel{
        static_cast<NotificationsAccessModel::Status>(settings.authorizationStatus), options(settings)};
}

}  // namespace mirevan
