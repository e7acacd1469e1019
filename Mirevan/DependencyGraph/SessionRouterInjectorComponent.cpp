#include <Mirevan/DependencyGraph/SessionRouterInjectorComponent.h>

#include <Mirevan/DependencyGraph/SessionComponent.h>
#include <Mirevan/DependencyGraph/SessionRootInjectiorComponent.h>
#include <Mirevan/DependencyGraph/SessionRouterScreenFactoryComponent.h>
#include <Mirevan/GeneralEntities/Routing/QZRouter.h>
#include <Mirevan/GeneralEntities/Session/SessionRouterInjector.h>

namespace mirevan {

SessionRouterInjectorComponent::SessionRouterInjectorComponent(
    std::shared_ptr<SessionRootInjectiorComponent> parent, SessionRouterInjectorDependency dependency)
    : Component(*parent, "SessionRouterInjectorComponent"),
      parent_(std::move(parent)),
      dependency_(dependency) {}

std::shared_ptr<SessionRouterScreenFactoryComponent>
SessionRouterInjectorComponent::makeSessionRouterScreenFactoryComponent() {
    auto* session = dependency_.sessionComponent;
    return std::make_shared<SessionRouterScreenFactoryComponent>(
        shared_from_this(),
        SessionRouterScreenFactoryDependency{session->dependency().appComponent, session});
}

std::shared_ptr<SessionDependencyInjector> SessionRouterInjectorComponent::injector() {
    return std::make_shared<SessionRouterInjector>(
        dependency_.sessionComponent->sessionRouter(),
        std::make_shared<SessionRouterScreenFactoryWrapper>(makeSessionRouterScreenFactoryComponent()));
}

}  // namespace mirevan
