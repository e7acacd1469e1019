#pragma once

#include <Mirevan/DependencyGraph/Component.h>
#include <Mirevan/GeneralEntities/AppCoordinator/AppCoordinator.h>
#include <Mirevan/GeneralEntities/AppCoordinator/AppCoordinatorElementsFactory.h>

#include <memory>

namespace mirevan {

class AppComponent;
class SessionComponent;

struct AppCoordinatorComponentDependency {
    AppComponent* appComponent;
};

// The root coordinator's component: it builds the coordinator and is its elements factory, giving
// each login a new session component.
class AppCoordinatorComponent final : public Component,
                                      public AppCoordinatorElementsFactory,
                                      public std::enable_shared_from_this<AppCoordinatorComponent> {
public:
    explicit AppCoordinatorComponent(std::shared_ptr<AppComponent> parent);

    std::shared_ptr<AppCoordinator> makeAppCoordinator(AppCoordinator::Setup setup);

    std::shared_ptr<AuthCoordinating> makeAuthCoordinator() override;
    // A new session component for the user, its coordinator component, and the coordinator, whose
    // start prepares the session and whose finish cleans it up.
    std::shared_ptr<SessionCoordinating> makeSessionCoordinator(const UserAuthInfo& info) override;
    platform::ui::AnyView makeSendMailView(const MailModel& model, std::function<void()> onFinish) override;
    platform::ui::AnyView makeBrowserView(const platform::URL& url, std::function<void()> onDismiss) override;
    std::shared_ptr<platform::ui::UIViewController> makeDevSettingsScreen() override;

    std::shared_ptr<SessionComponent> makeSessionComponent(const UserAuthInfo& info);

    const AppCoordinatorComponentDependency& dependency() const { return dependency_; }

private:
    std::shared_ptr<AppComponent> parent_;
    AppCoordinatorComponentDependency dependency_;
};

}  // namespace mirevan
