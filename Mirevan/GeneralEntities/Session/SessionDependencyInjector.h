#pragma once

#include <memory>

namespace mirevan {

// Puts collaborators that exist only while a user is signed in into process-wide objects, and takes
// them away again.
class SessionDependencyInjector {
public:
    virtual ~SessionDependencyInjector() = default;
    virtual void start() = 0;
    virtual void finish() = 0;
};

// Whatever can produce an injector.
class SessionInjectorFactory {
public:
    virtual ~SessionInjectorFactory() = default;
    virtual std::shared_ptr<SessionDependencyInjector> injector() = 0;
};

}  // namespace mirevan
