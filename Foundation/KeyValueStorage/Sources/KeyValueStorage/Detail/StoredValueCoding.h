#pragma once

#include <Core/Data.h>
#include <Core/JSONCoding.h>
#include <optional>
#include <string>
#include <string_view>

namespace mirevan::detail {

template <class T>
inline constexpr bool isOptional = false;
template <class T>
inline constexpr bool isOptional<std::optional<T>> = true;

void logError(const std::string& message);
[[noreturn]] void entryTypeMismatch(std::string_view key);

// The error as logs show it (a decoding error with its kind, path and debug description).
std::string describe(const std::exception& error);

// The JSON encoding of a value (a bare value is a JSON fragment), or nothing after `onFailure`
// was told why.
template <class T, class OnFailure>
std::optional<platform::Data> encodeValue(const T& value, OnFailure&& onFailure) {
    try {
        return platform::JSONEncoder().encode(value);
    } catch (const std::exception& error) {
        onFailure(describe(error));
    }
    return std::nullopt;
}

template <class T, class OnFailure>
std::optional<T> decodeValue(const platform::Data& data, OnFailure&& onFailure) {
    try {
        return platform::JSONDecoder().decode<T>(data);
    } catch (const std::exception& error) {
        onFailure(describe(error));
    }
    return std::nullopt;
}

template <class T>
std::optional<platform::Data> encodeStoredValue(const T& value, const std::string& key) {
    return encodeValue(value, [&](const std::string& error) {
        logError("Failed to encode the value for key " + key + ". Error: " + error);
    });
}

template <class T>
std::optional<T> decodeStoredValue(const platform::Data& data, const std::string& key) {
    return decodeValue<T>(data, [&](const std::string& error) {
        logError("Failed to decode the value for key " + key + ". Error: " + error);
    });
}

}  // namespace mirevan::detail
