#pragma once

#include <Mirevan/GeneralEntities/Flows/FlowCoordinators.h>
#include <Mirevan/GeneralEntities/Flows/MainSceneModel.h>

#include <UI/AnyView.h>

#include <functional>
#include <memory>

namespace platform::ui {
class UIViewController;
}

namespace mirevan {

// Where the session coordinator gets its children: the flows and screens of other features come in
// through here, so a feature that lands plugs in without a change to the coordinator.
class SessionCoordinatorElementsFactory {
public:
    virtual ~SessionCoordinatorElementsFactory() = default;

    virtual std::shared_ptr<OnboardingCoordinating> makeOnboardingCoordinator() = 0;
    virtual std::shared_ptr<MainSceneCoordinating> makeMainSceneCoordinator(const MainSceneModel& model) = 0;
    // The loader shown while the main scene is being assembled.
    virtual std::shared_ptr<platform::ui::UIViewController> makeMainSceneLoadingScreen() = 0;
    // The passcode check laid over the session; `callback` gets true once the passcode is accepted.
    virtual std::shared_ptr<platform::ui::UIViewController> makePinLockScreen(
        std::function<void(bool accepted)> callback) = 0;
    // The developer menu's screen within a session.
    virtual std::shared_ptr<platform::ui::UIViewController> makeSessionDevSettingsScreen() = 0;
};

}  // namespace mirevan
