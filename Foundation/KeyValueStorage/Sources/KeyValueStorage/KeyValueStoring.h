#pragma once

#include "KeyValueStorage/Detail/StoredValueCoding.h"
#include "KeyValueStorage/StorageKey.h"

#include <Core/Data.h>
#include <Reactive/AnyPublisher.h>
#include <Reactive/MapOperators.h>
#include <optional>
#include <string>

namespace mirevan {

// Typed key-value storage: each value is kept as its JSON encoding under its key's name. Reading a
// value that is missing, or that no longer decodes as the key's type (logged), gives nothing.
// Nothing is thrown to callers: a value that cannot be encoded or stored is logged and the old one
// stays.
class KeyValueStoring {
public:
    virtual ~KeyValueStoring() = default;

    template <class T>
    std::optional<T> value(const StorageKey<T>& key) const {
        auto stored = data(key.name);
        if (!stored) return std::nullopt;
        return detail::decodeStoredValue<T>(*stored, key.name);
    }

    template <class T>
    void set(const T& value, const StorageKey<T>& key) {
        if (auto encoded = detail::encodeStoredValue(value, key.name)) setData(std::move(*encoded), key.name);
    }

    // Storing nothing removes the value.
    template <class T>
    void set(const std::optional<T>& value, const StorageKey<T>& key) {
        if (value) {
            set(*value, key);
        } else {
            remove(key);
        }
    }

    template <class T>
    void remove(const StorageKey<T>& key) {
        setData(std::nullopt, key.name);
    }

    // The value after every change made through this storage (nothing when it was removed); it
    // does not send the current value on subscription.
    template <class T>
    platform::AnyPublisher<std::optional<T>> publisher(const StorageKey<T>& key) {
        return dataChanges(key.name) | platform::map([name = key.name](std::optional<platform::Data> stored) {
                   return stored ? detail::decodeStoredValue<T>(*stored, name) : std::optional<T>();
               }) |
               platform::eraseToAnyPublisher();
    }

    // Removes every value of the storage.
    virtual void removeAll() = 0;

    // The byte level the typed operations are built on.
    virtual std::optional<platform::Data> data(const std::string& key) const = 0;
    virtual void setData(std::optional<platform::Data> data, const std::string& key) = 0;
    virtual platform::AnyPublisher<std::optional<platform::Data>> dataChanges(const std::string& key) = 0;
};

}  // namespace mirevan
