#include <Mirevan/DependencyGraph/Resolve.h>

#include <Logger/Logger.h>

#include <cxxabi.h>
#include <cstdlib>
#include <iostream>

namespace mirevan {

void unboundInjectorClass(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    const auto message = "The object injector has no binding for " + name +
                         ": every class resolved from it must be bound by a module.";
    LogError(message);
    // The logger may not be set up yet; the message must reach whoever looks at the crash.
    std::cerr << message << std::endl;
    std::abort();
}

}  // namespace mirevan
