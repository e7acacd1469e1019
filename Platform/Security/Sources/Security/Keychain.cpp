#include "Security/Keychain.h"

namespace platform::security {

Keychain::Keychain(std::string service) : Keychain(std::move(service), KeychainStore::shared()) {}

Keychain::Keychain(std::string service, std::shared_ptr<KeychainStore> store)
    : service_(std::move(service)), store_(std::move(store)) {}

std::optional<Data> Keychain::data(std::string_view account) const {
    return store_->item(service_, account);
}

std::optional<std::string> Keychain::string(std::string_view account) const {
    auto value = data(account);
    if (!value) return std::nullopt;
    return value->toString();
}

std::vector<std::string> Keychain::allKeys() const {
    return store_->accounts(service_);
}

void Keychain::set(const Data& value, std::string_view account) {
    store_->setItem(service_, account, value);
}

void Keychain::set(std::string_view value, std::string_view account) {
    set(Data(value), account);
}

void Keychain::remove(std::string_view account) {
    store_->removeItem(service_, account);
}

void Keychain::removeAll() {
    store_->removeAll(service_);
}

}  // namespace platform::security
