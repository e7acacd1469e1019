#include <Core/Decoder.h>

#include <Core/Coding.h>
#include <Core/Data.h>
#include <Core/DateFormatter.h>
#include <Core/ISO8601DateFormatter.h>

#include <nlohmann/json.hpp>

#include <cmath>

namespace platform {

Decoder::Decoder(const nlohmann::json& value, const JSONDecodingOptions& options)
    : value_(&value), options_(&options) {}

Decoder::Decoder(const nlohmann::json& value, const Decoder& parent, std::string_view key)
    : value_(&value), options_(parent.options_), parent_(&parent), key_(key) {}

Decoder::Decoder(const nlohmann::json& value, const Decoder& parent, int index)
    : value_(&value), options_(parent.options_), parent_(&parent), index_(index) {}

CodingPath Decoder::codingPath() const {
    CodingPath path;
    for (const Decoder* d = this; d && d->parent_; d = d->parent_)
        path.push_back(d->index_ >= 0 ? CodingKey::index(d->index_) : CodingKey::key(std::string(d->key_)));
    return {path.rbegin(), path.rend()};
}

std::string Decoder::describeValueKind() const {
    switch (value_->type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::object:
            return "a dictionary";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::binary:
            return "data";
        default:
            return "a number";
    }
}

DecodingError Decoder::typeMismatch(std::string_view typeName) const {
    return DecodingError::typeMismatch(
        std::string(typeName),
        {codingPath(),
         "Expected to decode " + std::string(typeName) + " but found " + describeValueKind() + " instead.",
         {}});
}

DecodingError Decoder::valueNotFound(std::string_view typeName) const {
    return DecodingError::valueNotFound(
        std::string(typeName),
        {codingPath(), "Expected " + std::string(typeName) + " value but found null instead.", {}});
}

DecodingError Decoder::dataCorrupted(std::string debugDescription) const {
    return DecodingError::dataCorrupted({codingPath(), std::move(debugDescription), {}});
}

KeyedDecodingContainer Decoder::container() const {
    if (value_->is_null())
        throw DecodingError::valueNotFound(
            "Dictionary<String, Any>",
            {codingPath(), "Cannot get keyed decoding container -- found null value instead.", {}});
    if (!value_->is_object()) throw typeMismatch("Dictionary<String, Any>");
    return KeyedDecodingContainer(*this);
}

UnkeyedDecodingContainer Decoder::unkeyedContainer() const {
    if (value_->is_null())
        throw DecodingError::valueNotFound(
            "Array<Any>",
            {codingPath(), "Cannot get unkeyed decoding container -- found null value instead.", {}});
    if (!value_->is_array()) throw typeMismatch("Array<Any>");
    return UnkeyedDecodingContainer(*this);
}

bool Decoder::decodeNil() const {
    return value_->is_null();
}

std::string Decoder::decodeString(std::string_view typeName) const {
    if (value_->is_string()) return value_->get_ref<const std::string&>();
    if (value_->is_null()) throw valueNotFound(typeName);
    throw typeMismatch(typeName);
}

bool Decoder::decodeBool() const {
    if (value_->is_boolean()) return value_->get<bool>();
    if (value_->is_null()) throw valueNotFound("Bool");
    throw typeMismatch("Bool");
}

std::int64_t Decoder::decodeInt64(std::string_view typeName) const {
    switch (value_->type()) {
        case nlohmann::json::value_t::number_integer:
            return value_->get<std::int64_t>();
        case nlohmann::json::value_t::number_unsigned: {
            auto v = value_->get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                coding_detail::throwNumberDoesNotFit(*this, typeName);
            return static_cast<std::int64_t>(v);
        }
        case nlohmann::json::value_t::number_float: {
            double v = value_->get<double>();
            // 2^63 is exactly representable; anything at or above it does not fit.
            if (std::trunc(v) != v || v < -9223372036854775808.0 || v >= 9223372036854775808.0)
                coding_detail::throwNumberDoesNotFit(*this, typeName);
            return static_cast<std::int64_t>(v);
        }
        case nlohmann::json::value_t::null:
            throw valueNotFound(typeName);
        default:
            throw typeMismatch(typeName);
    }
}

std::uint64_t Decoder::decodeUInt64(std::string_view typeName) const {
    switch (value_->type()) {
        case nlohmann::json::value_t::number_unsigned:
            return value_->get<std::uint64_t>();
        case nlohmann::json::value_t::number_integer: {
            auto v = value_->get<std::int64_t>();
            if (v < 0) coding_detail::throwNumberDoesNotFit(*this, typeName);
            return static_cast<std::uint64_t>(v);
        }
        case nlohmann::json::value_t::number_float: {
            double v = value_->get<double>();
            if (std::trunc(v) != v || v < 0 || v >= 18446744073709551616.0)
                coding_detail::throwNumberDoesNotFit(*this, typeName);
            return static_cast<std::uint64_t>(v);
        }
        case nlohmann::json::value_t::null:
            throw valueNotFound(typeName);
        default:
            throw typeMismatch(typeName);
    }
}

double Decoder::decodeDouble(std::string_view typeName) const {
    if (value_->is_number()) return value_->get<double>();
    if (value_->is_null()) throw valueNotFound(typeName);
    throw typeMismatch(typeName);
}

Date Decoder::decodeDate() const {
    const auto& strategy = options_->dateDecodingStrategy;
    using Kind = DateDecodingStrategy::Kind;
    switch (strategy.kind) {
        case Kind::deferredToDate:
            return Date::fromTimeIntervalSinceReferenceDate(decodeDouble());
        case Kind::secondsSince1970:
            return Date(decodeDouble());
        case Kind::millisecondsSince1970:
            return Date(decodeDouble() / 1000.0);
        case Kind::iso8601: {
            std::string text = decodeString();
            if (auto date = ISO8601DateFormatter().date(text)) return *date;
            throw dataCorrupted("Expected date string to be ISO8601-formatted.");
        }
        case Kind::formatted: {
            std::string text = decodeString();
            if (strategy.formatter) {
                if (auto date = strategy.formatter->date(text)) return *date;
            }
            throw dataCorrupted("Date string does not match format expected by formatter.");
        }
        case Kind::custom:
            return strategy.custom(*this);
    }
    throw dataCorrupted("Unknown date decoding strategy.");
}

Data Decoder::decodeData() const {
    std::string text = decodeString("Data");
    if (auto data = Data::fromBase64(text)) return *data;
    throw dataCorrupted("Encountered Data is not valid Base64.");
}

// ---- KeyedDecodingContainer ----

const nlohmann::json* KeyedDecodingContainer::find(std::string_view key) const {
    const auto& object = decoder_.value();
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool KeyedDecodingContainer::contains(std::string_view key) const {
    return find(key) != nullptr;
}

std::vector<std::string> KeyedDecodingContainer::allKeys() const {
    std::vector<std::string> keys;
    for (const auto& item : decoder_.value().items()) keys.push_back(item.key());
    return keys;
}

DecodingError KeyedDecodingContainer::keyNotFound(std::string_view key) const {
    std::string name(key);
    return DecodingError::keyNotFound(CodingKey::key(name),
                                      {decoder_.codingPath(),
                                       "No value associated with key CodingKeys(stringValue: \"" + name +
                                           "\", intValue: nil) (\"" + name + "\").",
                                       {}});
}

bool KeyedDecodingContainer::decodeNil(std::string_view key) const {
    const nlohmann::json* value = find(key);
    if (!value) throw keyNotFound(key);
    return value->is_null();
}

Decoder KeyedDecodingContainer::nestedDecoder(std::string_view key) const {
    const nlohmann::json* value = find(key);
    if (!value) throw keyNotFound(key);
    return Decoder(*value, decoder_, key);
}

std::optional<Decoder> KeyedDecodingContainer::nestedDecoderIfPresent(std::string_view key) const {
    const nlohmann::json* value = find(key);
    if (!value || value->is_null()) return std::nullopt;
    return Decoder(*value, decoder_, key);
}

KeyedDecodingContainer KeyedDecodingContainer::nestedContainer(std::string_view key) const {
    const nlohmann::json* value = find(key);
    if (!value) throw keyNotFound(key);
    return Decoder(*value, decoder_, key).container();
}

UnkeyedDecodingContainer KeyedDecodingContainer::nestedUnkeyedContainer(std::string_view key) const {
    const nlohmann::json* value = find(key);
    if (!value) throw keyNotFound(key);
    return Decoder(*value, decoder_, key).unkeyedContainer();
}

// ---- UnkeyedDecodingContainer ----

std::size_t UnkeyedDecodingContainer::count() const {
    return decoder_.value().size();
}

Decoder UnkeyedDecodingContainer::nextDecoder(std::string_view typeName) {
    if (isAtEnd()) {
        CodingPath path = decoder_.codingPath();
        path.push_back(CodingKey::index(static_cast<int>(currentIndex_)));
        throw DecodingError::valueNotFound(std::string(typeName), {path, "Unkeyed container is at end.", {}});
    }
    const int index = static_cast<int>(currentIndex_++);
    return Decoder(decoder_.value()[static_cast<std::size_t>(index)], decoder_, index);
}

bool UnkeyedDecodingContainer::decodeNil() {
    if (isAtEnd()) return false;
    if (!decoder_.value()[currentIndex_].is_null()) return false;
    ++currentIndex_;
    return true;
}

}  // namespace platform
