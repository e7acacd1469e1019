#include <MirevanUIKit/AppStateController.h>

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

}  // namespace mirevan
