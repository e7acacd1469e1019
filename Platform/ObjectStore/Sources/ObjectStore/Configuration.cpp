#include <ObjectStore/Configuration.h>

#include <mutex>

namespace platform::db {

namespace {
std::mutex defaultMutex;
Configuration& storedDefault() {
    static Configuration configuration;
    return configuration;
}
}  // namespace

Configuration Configuration::defaultConfiguration() {
    std::lock_guard lock(defaultMutex);
    return storedDefault();
}

void Configuration::setDefaultConfiguration(Configuration configuration) {
    std::lock_guard lock(defaultMutex);
    storedDefault() = std::move(configuration);
}

}  // namespace platform::db
