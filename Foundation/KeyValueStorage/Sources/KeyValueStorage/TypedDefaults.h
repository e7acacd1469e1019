#pragma once

#include "KeyValueStorage/Detail/StoredValueCoding.h"

#include <Core/UserDefaults.h>
#include <optional>
#include <string>
#include <string_view>

namespace mirevan {

// Typed values in a user-defaults suite, each kept as its JSON encoding (data) under
// "ai.mirevan." followed by the key. Nothing is thrown: an encoding failure is logged and keeps the
// old entry; an entry that no longer decodes is logged, removed and read as absent; an entry that
// is not data (written by someone else) reads as absent and is left alone.
struct TypedDefaults {
    static constexpr std::string_view keyPrefix = "ai.mirevan.";

    static std::string storedKey(std::string_view key) { return std::string(keyPrefix) + std::string(key); }

    template <class T>
    static void save(platform::UserDefaults& defaults, const std::optional<T>& value, std::string_view key) {
        if (!value) {
            defaults.removeObject(storedKey(key));
            return;
        }
        save(defaults, *value, key);
    }

    template <class T>
    static void save(platform::UserDefaults& defaults, const T& value, std::string_view key) {
        auto encoded = detail::encodeValue(value, [&](const std::string& error) {
            detail::logError("Failed encode defaults object with key " + std::string(key) +
                             ". Error: " + error);
        });
        if (encoded) defaults.set(storedKey(key), std::move(*encoded));
    }

    template <class T>
    static std::optional<T> load(platform::UserDefaults& defaults, std::string_view key) {
        auto stored = defaults.dataForKey(storedKey(key));
        if (!stored) return std::nullopt;
        auto decoded = detail::decodeValue<T>(*stored, [&](const std::string& error) {
            detail::logError("Failed decode defaults object for key " + std::string(key) +
                             ". Error: " + error);
        });
        if (!decoded) defaults.removeObject(storedKey(key));
        return decoded;
    }

    // The names the features call save and load by.
    template <class T>
    static void saveValue(platform::UserDefaults& defaults, const T& value, std::string_view key) {
        save(defaults, value, key);
    }
    template <class T>
    static std::optional<T> loadValue(platform::UserDefaults& defaults, std::string_view key) {
        return load<T>(defaults, key);
    }

    // The stored value, or `fallback` when nothing decodable is stored. For an optional T the
    // stored form is the wrapped value.
    template <class T>
    static T loadOr(platform::UserDefaults& defaults, std::string_view key, const T& fallback) {
        if constexpr (detail::isOptional<T>) {
            auto stored = load<typename T::value_type>(defaults, key);
            return stored ? T(std::move(*stored)) : fallback;
        } else {
            auto stored = load<T>(defaults, key);
            return stored ? std::move(*stored) : fallback;
        }
    }
};

}  // namespace mirevan
