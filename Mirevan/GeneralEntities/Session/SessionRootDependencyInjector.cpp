#include <Mirevan/GeneralEntities/Session/SessionRootDependencyInjector.h>

namespace mirevan {

SessionRootDependencyInjector::SessionRootDependencyInjector(
    std::vector<std::shared_ptr<SessionInjectorFactory>> factories)
    : factories_(std::move(factories)) {}

const std::vector<std::shared_ptr<SessionDependencyInjector>>& SessionRootDependencyInjector::injectors() {
    if (!injectors_) {
        std::vector<std::shared_ptr<SessionDependencyInjector>> made;
        made.reserve(factories_.size());
        for (const auto& factory : factories_) made.push_back(factory->injector());
        injectors_ = std::move(made);
    }
    return *injectors_;
}

void SessionRootDependencyInjector::start() {
    for (const auto& injector : injectors()) injector->start();
}

void SessionRootDependencyInjector::finish() {
    for (const auto& injector : injectors()) injector->finish();
}

}  // namespace mirevan
