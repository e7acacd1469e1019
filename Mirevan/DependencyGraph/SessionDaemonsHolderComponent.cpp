#include <Mirevan/DependencyGraph/SessionDaemonsHolderComponent.h>

#include <Mirevan/DependencyGraph/AppComponent.h>
#include <Mirevan/DependencyGraph/SessionCoordinatorComponent.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>
#include <Mirevan/Services/Session/QZSessionService.h>
#include <Mirevan/Services/Session/QZSettingsService.h>

namespace mirevan {

SessionDaemonsHolderComponent::SessionDaemonsHolderComponent(
    std::shared_ptr<SessionCoordinatorComponent> parent, SessionDaemonsHolderDependency dependency)
    : Component(*parent, "SessionDaemonsHolderComponent"),
      parent_(std::move(parent)),
      dependency_(dependency) {}

SessionDaemonsHolder::Factories SessionDaemonsHolderComponent::daemonFactories() const {
    return {};
}

std::shared_ptr<SessionDaemonsHolder> SessionDaemonsHolderComponent::daemonsHolder() const {
    auto* app = dependency_.appComponent;
    return std::make_shared<SessionDaemonsHolder>(
        app->sessionService(),
        SessionDaemonsHolder::makeDaemonBuilders(app->featureAvailabilityService(), app->settingsService(),
                                                 daemonFactories()));
}

}  // namespace mirevan
