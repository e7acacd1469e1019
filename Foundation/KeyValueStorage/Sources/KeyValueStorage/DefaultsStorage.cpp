#include "KeyValueStorage/DefaultsStorage.h"

#include <Core/UserDefaults.h>

namespace mirevan::KeyValueStorage {

DefaultsStorage::DefaultsStorage(std::string suiteName)
    : DefaultsStorage(suiteName, StorageChangesObserver::shared(observerNamespace(suiteName))) {}

DefaultsStorage::DefaultsStorage(std::string suiteName, std::shared_ptr<StorageChangesObserver> observer)
    : suiteName_(std::move(suiteName)), observer_(std::move(observer)) {}

void DefaultsStorage::removeAll() {
    platform::UserDefaults::removePersistentDomain(suiteName_);
    observer_->didRemoveAll();
}

std::optional<platform::Data> DefaultsStorage::data(const std::string& key) const {
    return platform::UserDefaults::suite(suiteName_)->dataForKey(key);
}

void DefaultsStorage::setData(std::optional<platform::Data> data, const std::string& key) {
    auto defaults = platform::UserDefaults::suite(suiteName_);
    // A write the suite could not save (reported there) changes nothing, so nobody is told.
    const bool saved = data ? defaults->set(key, *data) : defaults->removeObject(key);
    if (saved) observer_->didChange(key, data);
}

platform::AnyPublisher<std::optional<platform::Data>> DefaultsStorage::dataChanges(const std::string& key) {
    return observer_->changes(key);
}

}  // namespace mirevan::KeyValueStorage
