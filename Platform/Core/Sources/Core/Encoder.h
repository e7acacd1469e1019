#pragma once

#include <Core/CodingError.h>
#include <Core/DateCodingStrategy.h>

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Data;
class KeyedEncodingContainer;
class UnkeyedEncodingContainer;

struct JSONEncodingOptions {
    DateEncodingStrategy dateEncodingStrategy;
};

// One position in a JSON tree being built. Like Decoder, a view meant to live only while the
// value is being encoded.
class Encoder {
public:
    Encoder(nlohmann::json& target, const JSONEncodingOptions& options);

    CodingPath codingPath() const;
    const JSONEncodingOptions& options() const { return *options_; }
    nlohmann::json& value() { return *value_; }

    // Makes the value an object (keeping members already written) and returns it for writing.
    KeyedEncodingContainer container();
    // Makes the value an array (keeping elements already written).
    UnkeyedEncodingContainer unkeyedContainer();

    template <class T>
    void encode(const T& value);
    void encodeNil();

    void encodeString(std::string_view value);
    void encodeBool(bool value);
    void encodeInt64(std::int64_t value);
    void encodeUInt64(std::uint64_t value);
    // Throws EncodingError for NaN and infinities, which JSON cannot hold.
    void encodeDouble(double value, std::string_view typeName = "Double");
    void encodeDate(Date value);
    void encodeData(const Data& value);

    EncodingError invalidValue(std::string_view typeName, std::string debugDescription) const;

private:
    friend class KeyedEncodingContainer;
    friend class UnkeyedEncodingContainer;
    Encoder(nlohmann::json& target, const Encoder& parent, std::string_view key);
    Encoder(nlohmann::json& target, const Encoder& parent, int index);

    nlohmann::json* value_;
    const JSONEncodingOptions* options_;
    const Encoder* parent_ = nullptr;
    std::string_view key_;
    int index_ = -1;
};

class KeyedEncodingContainer {
public:
    explicit KeyedEncodingContainer(const Encoder& encoder) : encoder_(encoder) {}

    Encoder& encoder() { return encoder_; }
    template <class T>
    void encode(std::string_view key, const T& value);
    // Writes nothing for an absent value.
    template <class T>
    void encodeIfPresent(std::string_view key, const std::optional<T>& value);
    void encodeNil(std::string_view key);

    // The encoder of the member `key` (created as null, or the existing member).
    Encoder nestedEncoder(std::string_view key);
    KeyedEncodingContainer nestedContainer(std::string_view key);
    UnkeyedEncodingContainer nestedUnkeyedContainer(std::string_view key);

private:
    Encoder encoder_;
};

class UnkeyedEncodingContainer {
public:
    explicit UnkeyedEncodingContainer(const Encoder& encoder) : encoder_(encoder) {}

    Encoder& encoder() { return encoder_; }
    std::size_t count() const;
    // Appends a null element and returns its encoder; valid until the next append.
    Encoder nextEncoder();
    template <class T>
    void encode(const T& value);
    void encodeNil();
    KeyedEncodingContainer nestedContainer();
    UnkeyedEncodingContainer nestedUnkeyedContainer();

private:
    Encoder encoder_;
};

}  // namespace platform
