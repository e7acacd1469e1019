#include <Mirevan/Services/APNs/APNService.h>

#include <Mirevan/Services/APNs/APNServiceHandler.h>
#include <Mirevan/Services/APNs/APNServiceRegistrator.h>
#include <Mirevan/Services/APNs/APNServiceSubscriber.h>

#include <Core/Bundle.h>
#include <Core/Data.h>
#include <Logger/Logger.h>

namespace mirevan {

namespace {

std::shared_ptr<APNService>& sharedInstance() {
    static std::shared_ptr<APNService> instance;
    return instance;
}

bool endsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

APNService::APNService(std::shared_ptr<QZAppInitialSetupAware> appInitialSetupAware)
    : handler_(std::make_shared<Handler>(std::move(appInitialSetupAware))),
      registrator_(std::make_shared<Registrator>()) {}

APNService::~APNService() = default;

std::shared_ptr<APNService> APNService::shared() {
    return sharedInstance();
}

std::shared_ptr<APNService> APNService::buildSharedInstance(
    std::shared_ptr<QZAppInitialSetupAware> appInitialSetupAware) {
    auto service = std::make_shared<APNService>(std::move(appInitialSetupAware));
    Registrator::installDelegate(service->handler_);
    sharedInstance() = service;
    return service;
}

void APNService::setSubscriber(std::shared_ptr<Subscriber> subscriber) {
    subscriber_ = std::move(subscriber);
    if (subscriber_ && deviceToken_) subscriber_->deviceToken.setValue(tokenText(*deviceToken_));
}

void APNService::registerForRemoteNotifications(std::function<void(bool)> completion) {
    registrator_->registerForNotifications(std::move(completion));
}

void APNService::getNotificationsOptions(std::function<void(int)> block) {
    registrator_->notificationsOptions(std::move(block));
}

void APNService::processDeviceToken(const std::vector<std::uint8_t>& token) {
    deviceToken_ = token;
    if (subscriber_) subscriber_->deviceToken.setValue(tokenText(token));
}

void APNService::processDeviceToken(const platform::Data& token) {
    processDeviceToken(token.bytes());
}

void APNService::processRegistrationError(const std::string& errorDescription) {
    LogError("Failed to register for remote notifications with error: " + errorDescription);
}

std::string APNService::tokenText(const std::vector<std::uint8_t>& token) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(token.size() * 2);
    for (auto byte : token) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0f]);
    }
    return text;
}

std::string APNService::certificateType(const std::string& bundleIdentifier) {
    if (endsWith(bundleIdentifier, "adhoc")) return "adhoc";
    if (endsWith(bundleIdentifier, "dev")) return "sandbox";
    return "production";
}

std::string APNService::certificateType() {
    return certificateType(platform::Bundle::main().bundleIdentifier().value_or(""));
}

}  // namespace mirevan
