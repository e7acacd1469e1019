#include <Mirevan/Utilities/QZSingletonInjectorBase.h>

namespace mirevan {

QZObjectInjector::QZObjectInjector(DependencyBuilder buildDependencies)
    : buildDependencies_(std::move(buildDependencies)) {}

void QZObjectInjector::bindSingleton(std::type_index type, Factory factory) {
    factories_.insert_or_assign(type, std::move(factory));
    instances_.erase(type);
}

std::optional<std::set<std::string>> QZObjectInjector::buildDependencies(
    std::type_index type, const std::set<std::string>& names) const {
    if (!buildDependencies_) return names;
    return buildDependencies_(type, names);
}

std::shared_ptr<void> QZObjectInjector::instance(std::type_index type) {
    if (auto found = instances_.find(type); found != instances_.end()) return found->second;
    const auto factory = factories_.find(type);
    if (factory == factories_.end()) return nullptr;
    auto made = factory->second();
    instances_.emplace(type, made);
    return made;
}

}  // namespace mirevan
