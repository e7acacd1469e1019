#pragma once

#include "KeyValueStorage/TypedDefaults.h"

#include <string>
#include <string_view>

namespace mirevan {

// One developer override, kept through TypedDefaults in the user-defaults suite "DevConfig": the
// suite is opened on every access, so every reader sees the latest write.
template <class T>
class DevStorage {
public:
    static constexpr std::string_view suiteName = "DevConfig";

    DevStorage(std::string key, T defaultValue)
        : key_(std::move(key)), defaultValue_(std::move(defaultValue)) {}

    const std::string& key() const { return key_; }

    T value() const {
        return TypedDefaults::loadOr(*platform::UserDefaults::suite(suiteName), key_, defaultValue_);
    }

    // An absent optional removes the override.
    void set(const T& value) { TypedDefaults::save(*platform::UserDefaults::suite(suiteName), value, key_); }

    // Removes the override, so the value reads as its default again.
    void remove() { platform::UserDefaults::suite(suiteName)->removeObject(TypedDefaults::storedKey(key_)); }

    // Reads once, lets `change` modify the value, writes it back once.
    template <class Change>
    void modify(Change&& change) {
        T current = value();
        std::forward<Change>(change)(current);
        set(current);
    }

private:
    std::string key_;
    T defaultValue_;
};

}  // namespace mirevan
