#pragma once

#include <RemoteAssets/DataRepresentable.h>

#include <Core/Data.h>
#include <Core/URL.h>
#include <Runtime/Task.h>

#include <optional>
#include <string>

namespace mirevan {

// A key/value store of files in one folder; every key names one file (or an unpacked folder).
class DiskCaching {
public:
    virtual ~DiskCaching() = default;

    // The key's bytes, or nothing when there is no readable file; never throws. A read counts as
    // an access for expiry.
    virtual platform::Task<std::optional<platform::Data>> data(std::string key) = 0;
    // Writes the bytes atomically, replacing the key's file.
    virtual platform::Task<void> store(platform::Data data, std::string key) = 0;
    // Where the key's item lives; the disk is not looked at.
    virtual platform::URL fileURL(const std::string& key) = 0;
    virtual bool contains(const std::string& key) = 0;
    // Moves a file or folder in under the key, replacing what was there.
    virtual void moveFile(const platform::URL& source, const std::string& key) = 0;
    // Counts a use of the key's item for expiry by access (file systems may keep no access time).
    virtual void markAccessed(const std::string& key) = 0;
    virtual void remove(const std::string& key) = 0;
    virtual void removeAll() = 0;
    virtual platform::Task<void> sweep() = 0;

    template <DataRepresentable T>
    platform::Task<std::optional<T>> value(std::string key) {
        auto bytes = co_await data(std::move(key));
        if (!bytes) co_return std::nullopt;
        co_return T::fromData(std::move(*bytes));
    }
    template <DataRepresentable T>
    platform::Task<void> store(const T& value, std::string key) {
        return store(platform::Data(value.data()), std::move(key));
    }
};

}  // namespace mirevan
