#include <Mirevan/Utilities/DefaultsStorage.h>

namespace mirevan::Mirevan {

std::shared_ptr<platform::UserDefaults> DefaultsStorage::make(std::string_view suiteName) {
    return platform::UserDefaults::suite(suiteName);
}

const std::shared_ptr<platform::UserDefaults>& DefaultsStorage::shared() {
    static const auto storage = make();
    return storage;
}

std::string DefaultsStorage::encodeFailureMessage(std::string_view key, std::string_view errorDescription) {
    return "Failed encode defaults object with key " + std::string(key) +
           ". Error: " + std::string(errorDescription);
}

std::string DefaultsStorage::decodeFailureMessage(std::string_view key, std::string_view errorDescription) {
    return "Failed decode defaults object for key " + std::string(key) +
           ". Error: " + std::string(errorDescription);
}

}  // namespace mirevan::Mirevan
