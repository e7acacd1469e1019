#pragma once

#include <Core/CodingError.h>
#include <Core/DateCodingStrategy.h>

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Data;
class KeyedDecodingContainer;
class UnkeyedDecodingContainer;

struct JSONDecodingOptions {
    DateDecodingStrategy dateDecodingStrategy;
};

// One position in a JSON tree being decoded: the value there, how it was reached (for error
// paths) and the decoding options. Decoders and containers are cheap views that refer to the
// ones they came from, so they are meant to live only while the value is being decoded.
class Decoder {
public:
    Decoder(const nlohmann::json& value, const JSONDecodingOptions& options);

    CodingPath codingPath() const;
    const JSONDecodingOptions& options() const { return *options_; }
    // The raw value (include <nlohmann/json.hpp> to use it).
    const nlohmann::json& value() const { return *value_; }

    // The value as an object; a type mismatch (or value not found, for null) otherwise.
    KeyedDecodingContainer container() const;
    // The value as an array.
    UnkeyedDecodingContainer unkeyedContainer() const;

    // The value as a single value of type T (declared with the coding traits in Coding.h).
    template <class T>
    T decode() const;
    bool decodeNil() const;

    // The primitive reads every Coding<T> rests on.
    std::string decodeString(std::string_view typeName = "String") const;
    bool decodeBool() const;
    std::int64_t decodeInt64(std::string_view typeName = "Int") const;
    std::uint64_t decodeUInt64(std::string_view typeName = "UInt64") const;
    double decodeDouble(std::string_view typeName = "Double") const;
    Date decodeDate() const;
    Data decodeData() const;

    // The errors the platform's decoder raises at this position.
    DecodingError typeMismatch(std::string_view typeName) const;
    DecodingError valueNotFound(std::string_view typeName) const;
    DecodingError dataCorrupted(std::string debugDescription) const;
    // The kind of the value as error texts name it ("a string", "a number", …).
    std::string describeValueKind() const;

private:
    friend class KeyedDecodingContainer;
    friend class UnkeyedDecodingContainer;
    Decoder(const nlohmann::json& value, const Decoder& parent, std::string_view key);
    Decoder(const nlohmann::json& value, const Decoder& parent, int index);

    const nlohmann::json* value_;
    const JSONDecodingOptions* options_;
    const Decoder* parent_ = nullptr;
    std::string_view key_;
    int index_ = -1;
};

// An object being decoded.
class KeyedDecodingContainer {
public:
    explicit KeyedDecodingContainer(const Decoder& decoder) : decoder_(decoder) {}

    const Decoder& decoder() const { return decoder_; }
    CodingPath codingPath() const { return decoder_.codingPath(); }
    bool contains(std::string_view key) const;
    std::vector<std::string> allKeys() const;

    // True when the key holds null; key not found when it is missing.
    bool decodeNil(std::string_view key) const;
    template <class T>
    T decode(std::string_view key) const;
    // Absent when the key is missing or null.
    template <class T>
    std::optional<T> decodeIfPresent(std::string_view key) const;

    // The value under `key` (key not found when missing).
    Decoder nestedDecoder(std::string_view key) const;
    // The value under `key`, or absent when missing or null.
    std::optional<Decoder> nestedDecoderIfPresent(std::string_view key) const;
    KeyedDecodingContainer nestedContainer(std::string_view key) const;
    UnkeyedDecodingContainer nestedUnkeyedContainer(std::string_view key) const;

    DecodingError keyNotFound(std::string_view key) const;

private:
    const nlohmann::json* find(std::string_view key) const;

    Decoder decoder_;
};

// An array being decoded, element by element.
class UnkeyedDecodingContainer {
public:
    explicit UnkeyedDecodingContainer(const Decoder& decoder) : decoder_(decoder) {}

    const Decoder& decoder() const { return decoder_; }
    std::size_t count() const;
    bool isAtEnd() const { return currentIndex_ >= count(); }
    std::size_t currentIndex() const { return currentIndex_; }

    // The next element; value not found past the end.
    Decoder nextDecoder(std::string_view typeName = "Any");
    template <class T>
    T decode();
    template <class T>
    std::optional<T> decodeIfPresent();
    // Consumes the next element when it is null.
    bool decodeNil();

private:
    Decoder decoder_;
    std::size_t currentIndex_ = 0;
};

}  // namespace platform
