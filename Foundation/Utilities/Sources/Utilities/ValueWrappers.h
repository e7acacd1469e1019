#pragma once

#include <Core/Coding.h>
#include <Runtime/Error.h>

#include <any>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace mirevan {

// A field that takes no part in its owner's equality: any two compare equal.
template <class T>
struct IgnoreEquality {
    T wrappedValue;
    friend bool operator==(const IgnoreEquality&, const IgnoreEquality&) { return true; }
};

// Decodes a T or records why it could not, so that one bad element does not spoil a whole list.
// Encodes the value, or null for a failure.
template <class T>
class FailableDecodable {
public:
    static FailableDecodable success(T value) { return FailableDecodable(std::move(value)); }
    static FailableDecodable failure(std::exception_ptr error) { return FailableDecodable(std::move(error)); }

    bool isSuccess() const { return std::holds_alternative<T>(storage_); }
    std::optional<T> value() const {
        return isSuccess() ? std::optional<T>(std::get<T>(storage_)) : std::nullopt;
    }
    std::exception_ptr error() const {
        return isSuccess() ? nullptr : std::get<std::exception_ptr>(storage_);
    }

    static FailableDecodable decode(const platform::Decoder& decoder) {
        try {
            return success(decoder.decode<T>());
        } catch (...) {
            return failure(std::current_exception());
        }
    }
    void encode(platform::Encoder& encoder) const {
        if (isSuccess()) {
            encoder.encode(std::get<T>(storage_));
        } else {
            encoder.encodeNil();
        }
    }

private:
    explicit FailableDecodable(T value) : storage_(std::move(value)) {}
    explicit FailableDecodable(std::exception_ptr error) : storage_(std::move(error)) {}
    std::variant<T, std::exception_ptr> storage_;
};

// Names one stored field of Root, as a key of PartialModel: `{&SignUpInfo::email, "\\SignUpInfo.email"}`.
template <class Root, class V>
struct FieldPath {
    V Root::*member;
    std::string_view description;
};

// Field values of a Root collected one by one, later turned into the complete model.
template <class Root>
class PartialModel {
public:
    class PartialError : public platform::Error {
    public:
        static PartialError noValueByKeyPath(std::string description) {
            return PartialError(std::move(description));
        }
        const std::string& keyPath() const { return keyPath_; }

    private:
        explicit PartialError(std::string description)
            : platform::Error("noValueByKeyPath(" + description + ")"), keyPath_(std::move(description)) {}
        std::string keyPath_;
    };

    // The stored value, or nothing when none is stored or it has another type.
    template <class V>
    std::optional<V> operator[](const FieldPath<Root, V>& field) const {
        auto it = values_.find(std::string(field.description));
        if (it == values_.end()) return std::nullopt;
        if (const auto* value = std::any_cast<V>(&it->second)) return *value;
        return std::nullopt;
    }

    // Stores the value; an absent value removes the field's entry.
    template <class V>
    void set(const FieldPath<Root, V>& field, std::optional<V> value) {
        if (value) {
            values_.insert_or_assign(std::string(field.description), std::any(std::move(*value)));
        } else {
            removeValue(field);
        }
    }

    template <class V>
    V value(const FieldPath<Root, V>& field) const {
        if (auto stored = (*this)[field]) return std::move(*stored);
        throw PartialError::noValueByKeyPath(std::string(field.description));
    }

    template <class V>
    void removeValue(const FieldPath<Root, V>& field) {
        values_.erase(std::string(field.description));
    }

private:
    std::map<std::string, std::any> values_;
};

// A type that can be made from a PartialModel of itself (throwing when a field is missing).
template <class T>
concept PartialConvertible = requires(const PartialModel<T>& partial) {
    T(partial);
};

// A weak reference to an object: two boxes are equal when both read nothing or both read the
// same object.
template <class T>
struct Weak {
    std::weak_ptr<T> value;

    Weak() = default;
    explicit Weak(const std::shared_ptr<T>& object) : value(object) {}

    std::shared_ptr<T> get() const { return value.lock(); }
    friend bool operator==(const Weak& a, const Weak& b) { return a.get() == b.get(); }
};

// Whether something exists at `path` and is a directory (a final symbolic link is followed).
bool directoryExists(const std::filesystem::path& path);

}  // namespace mirevan

template <class T>
struct std::hash<mirevan::Weak<T>> {
    std::size_t operator()(const mirevan::Weak<T>& box) const noexcept {
        return std::hash<T*>()(box.get().get());
    }
};
