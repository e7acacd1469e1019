#pragma once

#include <Mirevan/DependencyGraph/Component.h>
#include <Mirevan/GeneralEntities/Flows/MainSceneModel.h>

#include <memory>

namespace mirevan {

class AppComponent;
class MainSceneCoordinating;
class SessionComponent;
class SessionCoordinatorComponent;

struct MainSceneCoordinatorDependency {
    AppComponent* appComponent;
    SessionComponent* sessionComponent;
};

// The main scene of one session, for one user, bot and chat; a new one each time the session shows it.
class MainSceneCoordinatorComponent final : public Component {
public:
    MainSceneCoordinatorComponent(std::shared_ptr<SessionCoordinatorComponent> parent,
                                  MainSceneCoordinatorDependency dependency, MainSceneModel model);

    std::shared_ptr<MainSceneCoordinating> makeMainSceneCoordinator();

    const MainSceneModel& model() const { return model_; }
    const MainSceneCoordinatorDependency& dependency() const { return dependency_; }

private:
    std::shared_ptr<SessionCoordinatorComponent> parent_;
    MainSceneCoordinatorDependency dependency_;
    MainSceneModel model_;
};

}  // namespace mirevan
