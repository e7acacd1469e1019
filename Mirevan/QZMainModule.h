#pragma once

#include <Mirevan/Utilities/QZSingletonInjectorBase.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace mirevan {

// The object module: the database's configuration, the application delegate's binding, the value
// transformers and the process-wide services of the object layer, made when the injector is built
// so that they listen to the socket and the database before the first screen exists.
class QZMainModule {
public:
    virtual ~QZMainModule() = default;

    // Called once by the injector while it is built.
    virtual void configure(QZObjectInjector& injector);
    // The default database: "default_v5" in `documents` (the sandbox's Documents by default), the
    // files of earlier versions deleted, made anew when the stored schema does not match.
    static void configureDatabase();
};

class QZProdMainModule final : public QZMainModule {};
class QZDevMainModule final : public QZMainModule {};

// Builds an injector from `modules` (each configures it in turn) and makes the eager singletons.
std::shared_ptr<QZObjectInjector> makeObjectInjector(
    const std::vector<std::shared_ptr<QZMainModule>>& modules);

// The process-wide injector, set once before the application loop starts.
void setDefaultInjector(std::shared_ptr<QZObjectInjector> injector);
QZObjectInjector& defaultInjector();

template <class T>
std::shared_ptr<T> getObject() {
    return defaultInjector().instance<T>();
}

}  // namespace mirevan
