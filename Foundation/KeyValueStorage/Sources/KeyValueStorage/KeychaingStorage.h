#pragma once

#include "KeyValueStorage/KeyValueStoring.h"
#include "KeyValueStorage/StorageChangesObserver.h"

#include <Security/Keychain.h>
#include <memory>

namespace mirevan {

// Key-value storage over the items of one keychain service. A failed keychain write is logged
// instead of thrown; observers hear only of changes that reached the keychain. Storages over the
// same service share their changes unless one is given an observer of its own.
class KeychaingStorage : public KeyValueStoring {
public:
    explicit KeychaingStorage(std::string service);
    KeychaingStorage(std::string service, std::shared_ptr<StorageChangesObserver> observer);
    KeychaingStorage(std::string service, std::shared_ptr<StorageChangesObserver> observer,
                     std::shared_ptr<platform::security::KeychainStore> store);

    static std::string observerNamespace(std::string_view service) {
        return "keychain:" + std::string(service);
    }

    const std::string& service() const { return keychain_.service(); }

    void removeAll() override;
    std::optional<platform::Data> data(const std::string& key) const override;
    void setData(std::optional<platform::Data> data, const std::string& key) override;
    platform::AnyPublisher<std::optional<platform::Data>> dataChanges(const std::string& key) override;

private:
    platform::security::Keychain keychain_;
    std::shared_ptr<StorageChangesObserver> observer_;
};

}  // namespace mirevan
