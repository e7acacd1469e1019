#pragma once

#include <Mirevan/DependencyGraph/Component.h>

#include <memory>

namespace mirevan {

class APNServiceInjectorComponent;
class SessionCoordinatorComponent;
class SessionRouterInjectorComponent;

// The parent of the session's injector components; it needs nothing itself; its children read
// the ancestors above it.
class SessionRootInjectiorComponent final
    : public Component,
      public std::enable_shared_from_this<SessionRootInjectiorComponent> {
public:
    explicit SessionRootInjectiorComponent(std::shared_ptr<SessionCoordinatorComponent> parent);

    std::shared_ptr<APNServiceInjectorComponent> makeAPNServiceInjectorComponent();
    std::shared_ptr<SessionRouterInjectorComponent> makeSessionRouterInjectorComponent();

private:
    std::shared_ptr<SessionCoordinatorComponent> parent_;
};

}  // namespace mirevan
