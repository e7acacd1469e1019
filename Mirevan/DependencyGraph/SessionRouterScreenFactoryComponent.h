#pragma once

#include <Mirevan/DependencyGraph/Component.h>
#include <Mirevan/GeneralEntities/Routing/SessionRouterScreenFactory.h>

#include <memory>

namespace mirevan {

class AppComponent;
class SessionComponent;
class SessionRouterInjectorComponent;

struct SessionRouterScreenFactoryDependency {
    AppComponent* appComponent;
    SessionComponent* sessionComponent;
};

// The screens the object layer's router opens inside a session, a new one on every request. The
// account, reminder and mission screens come with their own features; until then each is the
// app's placeholder screen.
class SessionRouterScreenFactoryComponent final : public Component, public SessionRouterScreenFactory {
public:
    SessionRouterScreenFactoryComponent(std::shared_ptr<SessionRouterInjectorComponent> parent,
                                        SessionRouterScreenFactoryDependency dependency);

    std::shared_ptr<platform::ui::UIViewController> deleteAccountScreen() override;
    std::shared_ptr<platform::ui::UIViewController> editUserScreen() override;
    std::shared_ptr<platform::ui::UIViewController> missionsScreen(const TrackModel& track) override;
    std::shared_ptr<platform::ui::UIViewController> remindersScreen() override;

    const SessionRouterScreenFactoryDependency& dependency() const { return dependency_; }

private:
    std::shared_ptr<SessionRouterInjectorComponent> parent_;
    SessionRouterScreenFactoryDependency dependency_;
};

}  // namespace mirevan
