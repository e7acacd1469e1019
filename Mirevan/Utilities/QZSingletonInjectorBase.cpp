#include <Mirevan/Utilities/QZSingletonInjectorBase.h>

#include <mutex>

namespace mirevan {

namespace {

// Singletons are asked for from any thread, and a factory asks for the singletons it needs (and may
// bind more): one recursive guard over binding and creation makes each singleton exactly once.
std::recursive_mutex& creation() {
    static auto* mutex = new std::recursive_mutex();
    return *mutex;
}

}  // namespace

QZObjectInjector::QZObjectInjector(DependencyBuilder buildDependencies)
    : buildDependencies_(std::move(buildDependencies)) {}

void QZObjectInjector::bindSingleton(std::type_index type, Factory factory) {
    const std::lock_guard lock(creation());
    factories_.insert_or_assign(type, std::move(factory));
    instances_.erase(type);
}

std::optional<std::set<std::string>> QZObjectInjector::buildDependencies(
    std::type_index type, const std::set<std::string>& names) const {
    if (!buildDependencies_) return names;
    return buildDependencies_(type, names);
}

std::shared_ptr<void> QZObjectInjector::instance(std::type_index type) {
    const std::lock_guard lock(creation());
    if (auto found = instances_.find(type); found != instances_.end()) return found->second;
    const auto factory = factories_.find(type);
    if (factory == factories_.end()) return nullptr;
    auto made = factory->second();
    instances_.emplace(type, made);
    return made;
}

}  // namespace mirevan
