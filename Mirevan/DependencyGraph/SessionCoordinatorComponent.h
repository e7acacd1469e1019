#pragma once

#include <Mirevan/DependencyGraph/Component.h>
#include <Mirevan/GeneralEntities/Session/SessionCoordinator.h>

#include <Runtime/Task.h>

#include <functional>
#include <memory>

namespace mirevan {

class AppComponent;
class SessionComponent;
class SessionInteractor;

struct SessionCoordinatorDependency {
    AppComponent* appComponent;
    SessionComponent* sessionComponent;
};

// Builds the session coordinator and is its elements factory for the whole session. Its setup opens
// the session (the session's preparation, onboarding for a new user, the injectors, the daemons)
// and closes it (the injectors, the daemons' wait, the session's clean-up).
class SessionCoordinatorComponent final : public Component,
                                          public SessionCoordinatorElementsFactory,
                                          public std::enable_shared_from_this<SessionCoordinatorComponent> {
public:
    SessionCoordinatorComponent(std::shared_ptr<SessionComponent> parent,
                                SessionCoordinatorDependency dependency);
    ~SessionCoordinatorComponent() override;

    std::shared_ptr<SessionCoordinator> makeCoordinator(std::function<platform::Task<void>()> prepareSession,
                                                        std::function<void()> cleanUpSession);
    std::shared_ptr<SessionInteractor> makeSessionInteractor() const;
    SessionCoordinator::Setup makeSessionSetup(std::function<platform::Task<void>()> prepareSession,
                                               std::function<void()> cleanUpSession);

    std::shared_ptr<OnboardingCoordinating> makeOnboardingCoordinator() override;
    std::shared_ptr<MainSceneCoordinating> makeMainSceneCoordinator(const MainSceneModel& model) override;
    std::shared_ptr<platform::ui::UIViewController> makeMainSceneLoadingScreen() override;
    std::shared_ptr<platform::ui::UIViewController> makePinLockScreen(
        std::function<void(bool)> callback) override;
    std::shared_ptr<platform::ui::UIViewController> makeSessionDevSettingsScreen() override;

    const SessionCoordinatorDependency& dependency() const { return dependency_; }
    const std::shared_ptr<SessionComponent>& sessionComponent() const { return parent_; }

private:
    std::shared_ptr<SessionComponent> parent_;
    SessionCoordinatorDependency dependency_;
};

}  // namespace mirevan
