#pragma once

#include <Core/Data.h>
#include <Reactive/AnyPublisher.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace mirevan {

// Tells observers of a storage about changes, key by key: the stored bytes after each change, or
// nothing when the value went. Safe from any thread; values arrive on the changing thread.
class StorageChangesObserver {
public:
    StorageChangesObserver();
    ~StorageChangesObserver();
    StorageChangesObserver(const StorageChangesObserver&) = delete;
    StorageChangesObserver& operator=(const StorageChangesObserver&) = delete;

    // The one observer of a namespace while anyone holds it, so that every storage object over the
    // same suite or keychain service hears the changes made through the others.
    static std::shared_ptr<StorageChangesObserver> shared(std::string_view storageNamespace);

    platform::AnyPublisher<std::optional<platform::Data>> changes(const std::string& key);

    void didChange(const std::string& key, const std::optional<platform::Data>& value);
    // Every key observed so far learns that its value went.
    void didRemoveAll();

private:
    struct Subjects;

    std::mutex mutex_;
    std::unique_ptr<Subjects> subjects_;
};

}  // namespace mirevan
