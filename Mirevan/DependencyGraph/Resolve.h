#pragma once

#include <Mirevan/QZMainModule.h>

#include <memory>
#include <string>
#include <typeinfo>

namespace mirevan {

// Stops the program: a class the object injector cannot supply is a wiring error, never a case to
// handle at run time.
[[noreturn]] void unboundInjectorClass(const std::type_info& type);

// The object-layer singleton of `T` in `injector`.
template <class T>
std::shared_ptr<T> resolve(QZObjectInjector& injector) {
    auto found = injector.instance<T>();
    if (!found) unboundInjectorClass(typeid(T));
    return found;
}

// The object-layer singleton of `T` in the process's default injector.
template <class T>
std::shared_ptr<T> resolve() {
    return resolve<T>(defaultInjector());
}

// The same, for callers that name the bridge after where it takes the object from.
template <class T>
std::shared_ptr<T> resolveFromInjector() {
    return resolve<T>();
}

}  // namespace mirevan
