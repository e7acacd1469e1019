#include <Mirevan/DependencyGraph/MainSceneCoordinatorComponent.h>

#include <Mirevan/DependencyGraph/AppComponent.h>
#include <Mirevan/DependencyGraph/SessionCoordinatorComponent.h>
#include <Mirevan/GeneralEntities/MainScene/MainSceneCoordinator.h>

namespace mirevan {

MainSceneCoordinatorComponent::MainSceneCoordinatorComponent(
    std::shared_ptr<SessionCoordinatorComponent> parent, MainSceneCoordinatorDependency dependency,
    MainSceneModel model)
    : Component(*parent, "MainSceneCoordinatorComponent"),
      parent_(std::move(parent)),
      dependency_(dependency),
      model_(std::move(model)) {}

std::shared_ptr<MainSceneCoordinating> MainSceneCoordinatorComponent::makeMainSceneCoordinator() {
    return std::make_shared<MainSceneCoordinator>(model_, dependency_.appComponent->apnService());
}

}  // namespace mirevan
