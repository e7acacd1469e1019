#include <Mirevan/DependencyGraph/APNServiceInjectorComponent.h>

#include <Mirevan/DependencyGraph/AppComponent.h>
#include <Mirevan/DependencyGraph/SessionRootInjectiorComponent.h>
#include <Mirevan/GeneralEntities/Session/APNServiceInjector.h>
#include <Mirevan/Services/APNs/APNService.h>

namespace mirevan {

APNServiceInjectorComponent::APNServiceInjectorComponent(
    std::shared_ptr<SessionRootInjectiorComponent> parent, APNServiceInjectorDependency dependency)
    : Component(*parent, "APNServiceInjectorComponent"),
      parent_(std::move(parent)),
      dependency_(dependency) {}

std::shared_ptr<SessionDependencyInjector> APNServiceInjectorComponent::injector() {
    // The push service's shared instance itself, as the delegate built it at launch.
    return std::make_shared<APNServiceInjector>(APNService::shared(),
                                                dependency_.appComponent->sessionService(),
                                                dependency_.appComponent->socketClient());
}

}  // namespace mirevan
