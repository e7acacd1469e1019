#pragma once

#include "Security/KeychainStore.h"

#include <Core/Data.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::security {

// The items of one keychain service, each stored under an account name. Reads give nothing for a
// missing or unreadable item; writes and removals throw KeychainError when they fail.
class Keychain {
public:
    explicit Keychain(std::string service);
    Keychain(std::string service, std::shared_ptr<KeychainStore> store);

    const std::string& service() const { return service_; }

    std::optional<Data> data(std::string_view account) const;
    // The item's bytes as text.
    std::optional<std::string> string(std::string_view account) const;
    std::vector<std::string> allKeys() const;

    void set(const Data& value, std::string_view account);
    void set(std::string_view value, std::string_view account);
    void remove(std::string_view account);
    void removeAll();

private:
    std::string service_;
    std::shared_ptr<KeychainStore> store_;
};

}  // namespace platform::security
