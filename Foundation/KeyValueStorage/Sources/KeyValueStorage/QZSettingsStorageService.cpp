#include "KeyValueStorage/QZSettingsStorageService.h"

#include <map>
#include <mutex>

namespace mirevan {
namespace {

struct Cache {
    std::mutex mutex;
    std::map<std::string, std::optional<platform::UserDefaults::Value>, std::less<>> values;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

}  // namespace

std::optional<platform::UserDefaults::Value> QZSettingsStorageService::valueForKey(std::string_view key) {
    auto& shared = cache();
    std::lock_guard lock(shared.mutex);
    if (auto found = shared.values.find(key); found != shared.values.end()) return found->second;
    return platform::UserDefaults::standard()->object(key);
}

void QZSettingsStorageService::setValue(std::optional<platform::UserDefaults::Value> value,
                                        std::string_view key) {
    auto& shared = cache();
    std::lock_guard lock(shared.mutex);
    auto defaults = platform::UserDefaults::standard();
    // A write the suite could not save (reported there) leaves the value it had.
    const bool saved = value ? defaults->set(key, *value) : defaults->removeObject(key);
    if (!saved) return;
    shared.values.insert_or_assign(std::string(key), std::move(value));
}

void QZSettingsStorageService::resetCache() {
    auto& shared = cache();
    std::lock_guard lock(shared.mutex);
    shared.values.clear();
}

}  // namespace mirevan

namespace mirevan {

bool QZSettingsStorageService::boolForKey(std::string_view key) {
    return platform::UserDefaults::standard()->boolForKey(key);
}

std::int64_t QZSettingsStorageService::integerForKey(std::string_view key) {
    return platform::UserDefaults::standard()->integerForKey(key);
}

}  // namespace mirevan
