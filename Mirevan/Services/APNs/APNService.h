#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Data;
}

namespace mirevan {

class QZAppInitialSetupAware;

// The process-wide service for remote notifications: it is the notification center's delegate
// (through its handler), asks for permission and registers the device, keeps the device token the
// platform hands back and passes it, as lowercase hexadecimal text, to the subscriber of the running
// session, which sends it to the server after every session start. Main thread.
class APNService : public std::enable_shared_from_this<APNService> {
public:
    class Handler;
    class Registrator;
    class Subscriber;
    struct NotificationPayload;
    struct NotificationsAccessModel;

    // Option bits, the platform's authorization options.
    enum Options : int { badge = 1, sound = 2, alert = 4 };

    explicit APNService(std::shared_ptr<QZAppInitialSetupAware> appInitialSetupAware);
    ~APNService();
    APNService(const APNService&) = delete;
    APNService& operator=(const APNService&) = delete;

    // The shared instance; none until it is built.
    static std::shared_ptr<APNService> shared();
    // Builds a new instance, installs its handler as the notification center's delegate and makes
    // it the shared instance. Called once, by the application delegate while launching.
    static std::shared_ptr<APNService> buildSharedInstance(
        std::shared_ptr<QZAppInitialSetupAware> appInitialSetupAware);

    const std::shared_ptr<Handler>& handler() const { return handler_; }
    const std::shared_ptr<Registrator>& registrator() const { return registrator_; }

    const std::shared_ptr<Subscriber>& subscriber() const { return subscriber_; }
    // Installs the session's token sender (none outside a session); a known token reaches it at once.
    void setSubscriber(std::shared_ptr<Subscriber> subscriber);

    // Asks for permission and, when granted, registers for remote notifications; the completion
    // gets whether permission was granted, on the main thread.
    void registerForRemoteNotifications(std::function<void(bool)> completion = {});
    // The current option bits (0 unless authorized), on the main thread.
    void getNotificationsOptions(std::function<void(int)> block);

    // The platform registered the device: keeps the token and hands it to the subscriber.
    void processDeviceToken(const std::vector<std::uint8_t>& token);
    void processDeviceToken(const platform::Data& token);
    void processRegistrationError(const std::string& errorDescription);

    const std::optional<std::vector<std::uint8_t>>& deviceToken() const { return deviceToken_; }

    // Two lowercase hexadecimal digits per byte, in byte order.
    static std::string tokenText(const std::vector<std::uint8_t>& token);
    // "adhoc", "sandbox" or "production", by the suffix of the bundle identifier.
    static std::string certificateType(const std::string& bundleIdentifier);
    static std::string certificateType();

private:
    std::shared_ptr<Handler> handler_;
    std::shared_ptr<Subscriber> subscriber_;
    std::shared_ptr<Registrator> registrator_;
    std::optional<std::vector<std::uint8_t>> deviceToken_;
};

// The object layer's name.
using QZAPNService = APNService;

}  // namespace mirevan
