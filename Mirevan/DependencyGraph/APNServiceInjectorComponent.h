#pragma once

#include <Mirevan/DependencyGraph/Component.h>
#include <Mirevan/GeneralEntities/Session/SessionDependencyInjector.h>

#include <memory>

namespace mirevan {

class AppComponent;
class SessionRootInjectiorComponent;

struct APNServiceInjectorDependency {
    AppComponent* appComponent;
};

// Makes the injector that gives the push service a token sender for the session's length.
class APNServiceInjectorComponent final : public Component, public SessionInjectorFactory {
public:
    APNServiceInjectorComponent(std::shared_ptr<SessionRootInjectiorComponent> parent,
                                APNServiceInjectorDependency dependency);

    std::shared_ptr<SessionDependencyInjector> injector() override;

private:
    std::shared_ptr<SessionRootInjectiorComponent> parent_;
    APNServiceInjectorDependency dependency_;
};

}  // namespace mirevan
