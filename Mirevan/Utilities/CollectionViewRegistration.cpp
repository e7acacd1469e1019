#include <Mirevan/Utilities/CollectionViewRegistration.h>

#include <Logger/Logger.h>

#include <cxxabi.h>

#include <cstdlib>

namespace mirevan {

std::string className(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // The last name outside template arguments.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>')
            --depth;
        else if (depth == 0 && name[i] == ':' && name[i + 1] == ':')
            start = i + 2;
    }
    return name.substr(start);
}

void dequeuedCellOfAnotherClass(const std::string& identifier, platform::ui::IndexPath indexPath,
                                const std::string& requestedType) {
    LogError("Error: cell with identifier: " + identifier + " for index path: [" +
             std::to_string(indexPath.section) + ", " + std::to_string(indexPath.item) + "] is not " +
             requestedType);
    std::abort();
}

}  // namespace mirevan
