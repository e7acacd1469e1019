#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

namespace mirevan {

// What the singletons of the newer layer need of the object layer's injector: registration of a
// class in singleton scope, and its routine that builds a class's dependencies from the names of
// the properties to fill.
class QZObjectInjector {
public:
    using Factory = std::function<std::shared_ptr<void>()>;
    using DependencyBuilder =
        std::function<std::optional<std::set<std::string>>(std::type_index, const std::set<std::string>&)>;

    // Without a builder, a class's dependencies are exactly the properties it names.
    explicit QZObjectInjector(DependencyBuilder buildDependencies = nullptr);

    // One instance for the injector's life, made on first request.
    void bindSingleton(std::type_index type, Factory factory);
    bool isBound(std::type_index type) const { return factories_.contains(type); }
    std::optional<std::set<std::string>> buildDependencies(std::type_index type,
                                                           const std::set<std::string>& names) const;

    template <class T>
    std::shared_ptr<T> instance() {
        return std::static_pointer_cast<T>(instance(std::type_index(typeid(T))));
    }
    std::shared_ptr<void> instance(std::type_index type);

private:
    DependencyBuilder buildDependencies_;
    std::map<std::type_index, Factory> factories_;
    std::map<std::type_index, std::shared_ptr<void>> instances_;
};

// The base of newer-layer classes that the object layer's injector hands out as singletons. A class
// derives as `class Service : public QZSingletonInjectorBase<Service>` and may hide
// `injectedProperties()` with the names of the properties the injector fills.
template <class Derived>
class QZSingletonInjectorBase {
public:
    virtual ~QZSingletonInjectorBase() = default;

    // Registers the class in singleton scope and returns it.
    static std::type_index registeredClass(QZObjectInjector& injector) {
        const std::type_index type(typeid(Derived));
        injector.bindSingleton(type, [] { return std::shared_ptr<void>(std::make_shared<Derived>()); });
        return type;
    }

    static std::vector<std::string> injectedProperties() { return {}; }

    // The names the injector must fill, as its dependency routine answers for this class.
    static std::optional<std::set<std::string>> requiredProperties(const QZObjectInjector& injector) {
        const auto names = Derived::injectedProperties();
        return injector.buildDependencies(std::type_index(typeid(Derived)),
                                          std::set<std::string>(names.begin(), names.end()));
    }
};

}  // namespace mirevan
