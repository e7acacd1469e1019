#include <Mirevan/Services/Session/QZSettingsStorageService.h>

namespace mirevan {

std::optional<platform::UserDefaults::Value> QZSettingsStorageService::valueForKey(std::string_view key) {
    return platform::UserDefaults::standard()->object(key);
}

void QZSettingsStorageService::setValue(std::optional<platform::UserDefaults::Value> value, std::string_view key) {
    auto defaults = platform::UserDefaults::standard();
    if (value)
        defaults->set(key, std::move(*value));
    else
        defaults->removeObject(key);
}

bool QZSettingsStorageService::boolForKey(std::string_view key) {
    return platform::UserDefaults::standard()->boolForKey(key);
}

std::int64_t QZSettingsStorageService::integerForKey(std::string_view key) {
    return platform::UserDefaults::standard()->integerForKey(key);
}

}  // namespace mirevan
