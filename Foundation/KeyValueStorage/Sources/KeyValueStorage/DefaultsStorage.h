#pragma once

#include "KeyValueStorage/KeyValueStoring.h"
#include "KeyValueStorage/StorageChangesObserver.h"

#include <memory>
#include <string>

namespace mirevan::KeyValueStorage {

// Key-value storage over one user-defaults suite; each value is data under its key's name.
// removeAll() removes the suite's whole persistent domain. Storages over the same suite share their
// changes unless one is given an observer of its own.
class DefaultsStorage : public KeyValueStoring {
public:
    explicit DefaultsStorage(std::string suiteName);
    DefaultsStorage(std::string suiteName, std::shared_ptr<StorageChangesObserver> observer);

    static std::string observerNamespace(std::string_view suiteName) {
        return "defaults:" + std::string(suiteName);
    }

    const std::string& suiteName() const { return suiteName_; }

    void removeAll() override;
    std::optional<platform::Data> data(const std::string& key) const override;
    void setData(std::optional<platform::Data> data, const std::string& key) override;
    platform::AnyPublisher<std::optional<platform::Data>> dataChanges(const std::string& key) override;

private:
    std::string suiteName_;
    std::shared_ptr<StorageChangesObserver> observer_;
};

}  // namespace mirevan::KeyValueStorage
