#pragma once

#include <Mirevan/GeneralEntities/AppCoordinator/AppCoordinator.h>
#include <Mirevan/GeneralEntities/AppCoordinator/AppCoordinatorElementsFactory.h>
#include <Mirevan/GeneralEntities/Session/SessionCoordinatorComponent.h>
#include <Mirevan/Utilities/QZSingletonInjectorBase.h>

#include <Runtime/Task.h>

#include <functional>
#include <memory>

namespace mirevan {

class NetworkConfigurationService;
class UpdateChecker;
class UsersInteracting;

// The root of the app's components: the services shared by every screen, taken from the object
// injector, and the start-up that runs before the first screen is chosen. Main thread.
class AppComponent : public std::enable_shared_from_this<AppComponent> {
public:
    explicit AppComponent(std::shared_ptr<QZObjectInjector> injector);
    ~AppComponent();

    // Logging, analytics, remote configuration and the app-data migrations (awaited together), the
    // shared services, then the update check; returns on the main thread.
    platform::Task<void> startUp();

    QZObjectInjector& injector() const { return *injector_; }
    const std::shared_ptr<UsersInteracting>& usersInteractor();
    const std::shared_ptr<UpdateChecker>& updateChecker();

    // What a session's component is built with beyond the process-wide services (flows of later
    // features, the session's own start and finish steps); tests and later features set it.
    std::function<void(SessionCoordinatorComponent::Dependencies&)> customizeSession;

private:
    std::shared_ptr<QZObjectInjector> injector_;
    std::shared_ptr<UsersInteracting> usersInteractor_;
    std::shared_ptr<UpdateChecker> updateChecker_;
    std::shared_ptr<NetworkConfigurationService> networkConfiguration_;
};

// The root coordinator's component: it builds the coordinator and is its elements factory.
class AppCoordinatorComponent final : public AppCoordinatorElementsFactory,
                                      public std::enable_shared_from_this<AppCoordinatorComponent> {
public:
    explicit AppCoordinatorComponent(std::shared_ptr<AppComponent> parent);

    std::shared_ptr<AppCoordinator> makeAppCoordinator(AppCoordinator::Setup setup);

    std::shared_ptr<AuthCoordinating> makeAuthCoordinator() override;
    std::shared_ptr<SessionCoordinating> makeSessionCoordinator(const UserAuthInfo& info) override;
    platform::ui::AnyView makeSendMailView(const MailModel& model, std::function<void()> onFinish) override;
    platform::ui::AnyView makeBrowserView(const platform::URL& url, std::function<void()> onDismiss) override;
    std::shared_ptr<platform::ui::UIViewController> makeDevSettingsScreen() override;

    const std::shared_ptr<AppComponent>& parent() const { return parent_; }

private:
    std::shared_ptr<AppComponent> parent_;
};

}  // namespace mirevan
