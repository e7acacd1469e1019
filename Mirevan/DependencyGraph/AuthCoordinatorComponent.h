#pragma once

#include <Mirevan/DependencyGraph/Component.h>
#include <Mirevan/GeneralEntities/Auth/AuthCoordinator.h>

#include <memory>

namespace mirevan {

class AppComponent;
class AuthOperationsService;

// The signed-out flow's component: the auth operations over the unauthorized client and the app's
// services, the screens' collaborators, and the coordinator itself.
class AuthCoordinatorComponent final : public Component,
                                       public AuthCoordinatorElementsFactory,
                                       public std::enable_shared_from_this<AuthCoordinatorComponent> {
public:
    AuthCoordinatorComponent(const Component& parent, AppComponent* appComponent);

    std::shared_ptr<AuthCoordinator> makeCoordinator();
    std::shared_ptr<AuthOperationsService> authOperationsService() const;

    std::shared_ptr<WelcomeViewModel> makeWelcomeViewModel() override;
    std::shared_ptr<AuthInteracting> authInteractor() override;
    std::shared_ptr<UserCredsValidating> userCredsValidator() override;
    std::shared_ptr<AppWindowsManager> appWindowsManager() override;
    std::shared_ptr<platform::services::IdentityApp> authIdentityApp() override;

private:
    AppComponent* app_;
    Scoped<AuthOperationsService> authOperations_;
};

}  // namespace mirevan
