#pragma once

#include "KeyValueStorage/KeyValueStoring.h"
#include "KeyValueStorage/UserAuthenticationData.h"

#include <Reactive/ConcatenationOperators.h>
#include <Reactive/Deferred.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace mirevan {

namespace detail {
template <class T>
struct Unwrapped {
    using type = T;
};
template <class T>
struct Unwrapped<std::optional<T>> {
    using type = T;
};
}  // namespace detail

// The app-wide secure items, in the keychain namespace "app.secure". Each item is a key with a
// default: reading gives the default when the item is missing or unreadable; writing stores the
// value (nothing removes it) and tells the item's observers.
class KeychainStorage {
public:
    enum class Key { userAuthentication, isUserAuthenticationMigrated, deviceId };
    static std::string_view name(Key key);

    static constexpr std::string_view passcodeKey = "Passcode";
    // The settings values in which older versions kept the credentials.
    static constexpr std::string_view legacyUserIdKey = "UserId";
    static constexpr std::string_view legacyAuthTokenKey = "AuthToken";

    template <class T>
    class KeychainItem {
    public:
        KeychainItem(std::shared_ptr<KeyValueStoring> storage, std::string key, T defaultValue)
            : storage_(std::move(storage)), key_{std::move(key)}, defaultValue_(std::move(defaultValue)) {}

        const std::string& key() const { return key_.name; }

        T value() const {
            auto stored = storage_->value(key_);
            if constexpr (detail::isOptional<T>) {
                return stored ? T(std::move(*stored)) : defaultValue_;
            } else {
                return stored ? std::move(*stored) : defaultValue_;
            }
        }
        void set(const T& value) { storage_->set(value, key_); }
        void remove() { storage_->remove(key_); }

        // The value when a subscriber subscribes, then the value after every change.
        platform::AnyPublisher<T> publisher() const {
            return platform::AnyPublisher<T>(platform::Deferred([item = *this] {
                return item.storage_->publisher(item.key_) |
                       platform::map([fallback = item.defaultValue_](auto stored) {
                           return stored ? T(*stored) : fallback;
                       }) |
                       platform::prepend(item.value()) | platform::eraseToAnyPublisher();
            }));
        }

    private:
        using Stored = typename detail::Unwrapped<T>::type;

        std::shared_ptr<KeyValueStoring> storage_;
        StorageKey<Stored> key_;
        T defaultValue_;
    };

    // Over the "app.secure" keychain service.
    static KeychainStorage& shared();

    explicit KeychainStorage(std::shared_ptr<KeyValueStoring> storage);

    KeychainItem<std::optional<UserAuthenticationData>> userAuthentication;
    KeychainItem<bool> isUserAuthenticationMigrated;
    KeychainItem<std::optional<std::string>> deviceId;
    // The passcode lock's PIN.
    KeychainItem<std::optional<std::string>> passcode;

    std::optional<std::string> userID() const;
    std::optional<std::string> accessToken() const;

    // Once: when the migration has not run and no credentials are stored, moves the credentials that
    // older versions kept in the settings values "UserId" and "AuthToken" (both texts) into the
    // credentials item as basic ones, clears the two settings values and marks the migration done.
    void migrateUserAuthenticationIfNeeded();

private:
    std::shared_ptr<KeyValueStoring> storage_;
};

using QZKeychainStorage = KeychainStorage;

}  // namespace mirevan
