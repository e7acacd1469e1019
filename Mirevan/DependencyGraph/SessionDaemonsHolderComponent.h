#pragma once

#include <Mirevan/DependencyGraph/Component.h>
#include <Mirevan/GeneralEntities/Session/SessionDaemonsHolder.h>

#include <memory>

namespace mirevan {

class AppComponent;
class SessionComponent;
class SessionCoordinatorComponent;

struct SessionDaemonsHolderDependency {
    AppComponent* appComponent;
    SessionComponent* sessionComponent;
};

// Builds the holder of the session's background services. Each feature's daemon joins
// `daemonFactories` with its feature; a row without a factory builds nothing.
class SessionDaemonsHolderComponent final : public Component {
public:
    SessionDaemonsHolderComponent(std::shared_ptr<SessionCoordinatorComponent> parent,
                                  SessionDaemonsHolderDependency dependency);

    // A new holder on every read, waiting for nothing until it is run.
    std::shared_ptr<SessionDaemonsHolder> daemonsHolder() const;
    SessionDaemonsHolder::Factories daemonFactories() const;

    const SessionDaemonsHolderDependency& dependency() const { return dependency_; }

private:
    std::shared_ptr<SessionCoordinatorComponent> parent_;
    SessionDaemonsHolderDependency dependency_;
};

}  // namespace mirevan
