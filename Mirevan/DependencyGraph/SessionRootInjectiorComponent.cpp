#include <Mirevan/DependencyGraph/SessionRootInjectiorComponent.h>

#include <Mirevan/DependencyGraph/APNServiceInjectorComponent.h>
#include <Mirevan/DependencyGraph/SessionCoordinatorComponent.h>
#include <Mirevan/DependencyGraph/SessionRouterInjectorComponent.h>

namespace mirevan {

SessionRootInjectiorComponent::SessionRootInjectiorComponent(
    std::shared_ptr<SessionCoordinatorComponent> parent)
    : Component(*parent, "SessionRootInjectiorComponent"), parent_(std::move(parent)) {}

std::shared_ptr<APNServiceInjectorComponent>
SessionRootInjectiorComponent::makeAPNServiceInjectorComponent() {
    return std::make_shared<APNServiceInjectorComponent>(
        shared_from_this(), APNServiceInjectorDependency{parent_->dependency().appComponent});
}

std::shared_ptr<SessionRouterInjectorComponent>
SessionRootInjectiorComponent::makeSessionRouterInjectorComponent() {
    return std::make_shared<SessionRouterInjectorComponent>(
        shared_from_this(), SessionRouterInjectorDependency{parent_->dependency().sessionComponent});
}

}  // namespace mirevan
