#include <Mirevan/DependencyGraph/AppComponent.h>
#include <Mirevan/DependencyGraph/AuthCoordinatorComponent.h>
#include <Mirevan/DependencyGraph/Resolve.h>
#include <Mirevan/GeneralEntities/Auth/AuthAnalyticsEventsFactory.h>
#include <Mirevan/GeneralEntities/Auth/AuthOperationsService.h>
#include <Mirevan/Services/Session/SessionDataWipe.h>
#include <Mirevan/Services/UserOperations/QZUserOperationsService.h>

#include <Experiments/FileExperimentsConfigStorage.h>
#include <MirevanApi/ApiClientFactory.h>
#include <Services/IdentityApp.h>

namespace mirevan {

AuthCoordinatorComponent::AuthCoordinatorComponent(const Component& parent, AppComponent* appComponent)
    : Component(parent, "AuthCoordinatorComponent"), app_(appComponent) {}

std::shared_ptr<AuthCoordinator> AuthCoordinatorComponent::makeCoordinator() {
    return std::make_shared<AuthCoordinator>(shared_from_this());
}

std::shared_ptr<AuthOperationsService> AuthCoordinatorComponent::authOperationsService() const {
    return authOperations_.get([this] {
        AuthOperationsService::Dependencies dependencies;
        dependencies.apiClient = app_->apiClientFactory()->makeUnauthorizedClient();
        dependencies.userOperations = resolve<QZUserOperationsService>(app_->injector());
        dependencies.sessionService = app_->sessionService();
        dependencies.attributionService = app_->attributionService();
        dependencies.identityService = app_->identityService();
        // Where the session looks for them.
        dependencies.experimentsStorageFactory =
            std::make_shared<ExperimentsConfigStorageFactory>(backendExperimentsFolder());
        return std::make_shared<AuthOperationsService>(std::move(dependencies));
    });
}

std::shared_ptr<WelcomeViewModel> AuthCoordinatorComponent::makeWelcomeViewModel() {
    return std::make_shared<WelcomeViewModel>(
        app_->featureAvailabilityService(), app_->languageService(), app_->experimentsService(),
        std::make_shared<AuthAnalyticsEventsFactory>(app_->remoteConfigService()));
}

std::shared_ptr<AuthInteracting> AuthCoordinatorComponent::authInteractor() {
    return authOperationsService();
}

std::shared_ptr<UserCredsValidating> AuthCoordinatorComponent::userCredsValidator() {
    return authOperationsService();
}

std::shared_ptr<AppWindowsManager> AuthCoordinatorComponent::appWindowsManager() {
    return app_->appWindowsManager();
}

std::shared_ptr<platform::services::IdentityApp> AuthCoordinatorComponent::authIdentityApp() {
    return platform::services::IdentityApp::app("auth");
}

}  // namespace mirevan
