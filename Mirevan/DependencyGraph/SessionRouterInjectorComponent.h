#pragma once

#include <Mirevan/DependencyGraph/Component.h>
#include <Mirevan/GeneralEntities/Session/SessionDependencyInjector.h>

#include <memory>

namespace mirevan {

class SessionComponent;
class SessionRootInjectiorComponent;
class SessionRouterScreenFactoryComponent;

struct SessionRouterInjectorDependency {
    SessionComponent* sessionComponent;
};

// Makes the injector that gives the object layer's router this session's screen factory.
class SessionRouterInjectorComponent final
    : public Component,
      public SessionInjectorFactory,
      public std::enable_shared_from_this<SessionRouterInjectorComponent> {
public:
    SessionRouterInjectorComponent(std::shared_ptr<SessionRootInjectiorComponent> parent,
                                   SessionRouterInjectorDependency dependency);

    // A new injector over a new screen-factory component on every call.
    std::shared_ptr<SessionDependencyInjector> injector() override;

    std::shared_ptr<SessionRouterScreenFactoryComponent> makeSessionRouterScreenFactoryComponent();

private:
    std::shared_ptr<SessionRootInjectiorComponent> parent_;
    SessionRouterInjectorDependency dependency_;
};

}  // namespace mirevan
