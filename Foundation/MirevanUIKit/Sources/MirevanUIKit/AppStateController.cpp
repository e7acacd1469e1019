#include <MirevanUIKit/AppStateController.h>

#include <Core/DeviceInfo.h>
#include <Security/LocalAuthenticationContext.h>

#include <algorithm>
#include <charconv>
#include <string>

#include <Runtime/DispatchQueue.h>
#include <UI/Kit/UIApplication.h>

namespace mirevan {

namespace ui = platform::ui;

std::shared_ptr<AppStateController> AppStateController::make(platform::NotificationCenter& center) {
    std::shared_ptr<AppStateController> controller(new AppStateController());
    switch (ui::UIApplication::shared().applicationState()) {
        case ui::UIApplicationState::active:
            controller->state.set(AppState::active);
            break;
        case ui::UIApplicationState::background:
            controller->state.set(AppState::background);
            break;
        default:
            controller->state.set(AppState::inactive);
            break;
    }
    auto observe = [&](const char* name, AppState value) {
        return center.addObserver(
            name, nullptr, [weak = controller->weak_from_this(), value](const platform::Notification&) {
                platform::DispatchQueue::main()->async(
                    weak, [value](AppStateController& self) { self.received(value); });
            });
    };
    controller->active_ = observe(ui::UIApplicationDidBecomeActiveNotification, AppState::active);
    controller->inactive_ = observe(ui::UIApplicationWillResignActiveNotification, AppState::inactive);
    controller->background_ = observe(ui::UIApplicationDidEnterBackgroundNotification, AppState::background);
    return controller;
}

void AppStateController::received(AppState next) {
    if (lastReceived_ == next) return;
    lastReceived_ = next;
    state.set(next);
}

platform::AnyPublisher<AppState, platform::Never> AppStateController::appStatePublisher() const {
    return state.publisher();
}

platform::security::BiometryType AppStateController::currentBiometryType() {
    platform::security::LocalAuthenticationContext context;
    if (!context.canEvaluatePolicy(
            platform::security::LocalAuthenticationPolicy::deviceOwnerAuthenticationWithBiometrics))
        return platform::security::BiometryType::none;
    return context.biometryType();
}

bool AppStateController::isIPhoneGeneration10OrLater() {
    return isIPhoneGeneration10OrLater(platform::DeviceInfo::machine());
}

bool AppStateController::isIPhoneGeneration10OrLater(std::string_view modelIdentifier) {
    constexpr std::string_view prefix = "iPhone";
    if (!modelIdentifier.starts_with(prefix)) return false;
    std::string number(modelIdentifier.substr(prefix.size()));
    std::replace(number.begin(), number.end(), ',', '.');
    float value = 0;
    const char* end = number.data() + number.size();
    auto [rest, error] = std::from_chars(number.data(), end, value);
    if (number.empty() || error != std::errc() || rest != end) return false;
    return value >= 10;
}

}  // namespace mirevan
