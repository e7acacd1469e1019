#pragma once

#include <Core/Coding.h>

#include <nlohmann/json.hpp>

#include <string>

namespace mirevan::testing {

template <class T>
T decodeJson(const std::string& text) {
    const auto json = nlohmann::json::parse(text);
    const platform::JSONDecodingOptions options{};
    return platform::Decoder(json, options).decode<T>();
}

template <class T>
std::string encodeJson(const T& value) {
    nlohmann::json json;
    const platform::JSONEncodingOptions options{};
    platform::Encoder encoder(json, options);
    encoder.encode(value);
    return json.dump();
}

}  // namespace mirevan::testing
