#include <Core/Encoder.h>

#include <Core/Data.h>
#include <Core/DateFormatter.h>
#include <Core/ISO8601DateFormatter.h>

#include <nlohmann/json.hpp>

#include <cmath>

namespace platform {

Encoder::Encoder(nlohmann::json& target, const JSONEncodingOptions& options)
    : value_(&target), options_(&options) {}

Encoder::Encoder(nlohmann::json& target, const Encoder& parent, std::string_view key)
    : value_(&target), options_(parent.options_), parent_(&parent), key_(key) {}

Encoder::Encoder(nlohmann::json& target, const Encoder& parent, int index)
    : value_(&target), options_(parent.options_), parent_(&parent), index_(index) {}

CodingPath Encoder::codingPath() const {
    CodingPath path;
    for (const Encoder* e = this; e && e->parent_; e = e->parent_)
        path.push_back(e->index_ >= 0 ? CodingKey::index(e->index_) : CodingKey::key(std::string(e->key_)));
    return {path.rbegin(), path.rend()};
}

EncodingError Encoder::invalidValue(std::string_view typeName, std::string debugDescription) const {
    return EncodingError::invalidValue(std::string(typeName),
                                       {codingPath(), std::move(debugDescription), {}});
}

KeyedEncodingContainer Encoder::container() {
    if (value_->is_null()) *value_ = nlohmann::json::object();
    if (!value_->is_object())
        throw invalidValue("Dictionary<String, Any>",
                           "Cannot write keyed values where a value was already written.");
    return KeyedEncodingContainer(*this);
}

UnkeyedEncodingContainer Encoder::unkeyedContainer() {
    if (value_->is_null()) *value_ = nlohmann::json::array();
    if (!value_->is_array())
        throw invalidValue("Array<Any>", "Cannot write array elements where a value was already written.");
    return UnkeyedEncodingContainer(*this);
}

void Encoder::encodeNil() {
    *value_ = nullptr;
}
void Encoder::encodeString(std::string_view value) {
    *value_ = std::string(value);
}
void Encoder::encodeBool(bool value) {
    *value_ = value;
}
void Encoder::encodeInt64(std::int64_t value) {
    *value_ = value;
}
void Encoder::encodeUInt64(std::uint64_t value) {
    *value_ = value;
}

void Encoder::encodeDouble(double value, std::string_view typeName) {
    if (!std::isfinite(value)) {
        std::string name = std::isnan(value) ? ".nan" : (value > 0 ? ".infinity" : "(-.infinity)");
        throw invalidValue(typeName,
                           "Unable to encode " + std::string(typeName) + name + " directly in JSON.");
    }
    *value_ = value;
}

void Encoder::encodeDate(Date value) {
    const auto& strategy = options_->dateEncodingStrategy;
    using Kind = DateEncodingStrategy::Kind;
    switch (strategy.kind) {
        case Kind::deferredToDate:
            encodeDouble(value.timeIntervalSinceReferenceDate());
            return;
        case Kind::secondsSince1970:
            encodeDouble(value.timeIntervalSince1970());
            return;
        case Kind::millisecondsSince1970:
            encodeDouble(value.timeIntervalSince1970() * 1000.0);
            return;
        case Kind::iso8601:
            encodeString(ISO8601DateFormatter().string(value));
            return;
        case Kind::formatted:
            if (!strategy.formatter) throw invalidValue("Date", "No date formatter given.");
            encodeString(strategy.formatter->string(value));
            return;
        case Kind::custom:
            strategy.custom(value, *this);
            return;
    }
}

void Encoder::encodeData(const Data& value) {
    encodeString(value.base64EncodedString());
}

// ---- KeyedEncodingContainer ----

Encoder KeyedEncodingContainer::nestedEncoder(std::string_view key) {
    auto& members = encoder_.value().get_ref<nlohmann::json::object_t&>();
    auto it = members.lower_bound(key);
    if (it == members.end() || it->first != key) it = members.emplace_hint(it, std::string(key), nullptr);
    return Encoder(it->second, encoder_, key);
}

void KeyedEncodingContainer::encodeNil(std::string_view key) {
    nestedEncoder(key).encodeNil();
}

KeyedEncodingContainer KeyedEncodingContainer::nestedContainer(std::string_view key) {
    return nestedEncoder(key).container();
}

UnkeyedEncodingContainer KeyedEncodingContainer::nestedUnkeyedContainer(std::string_view key) {
    return nestedEncoder(key).unkeyedContainer();
}

// ---- UnkeyedEncodingContainer ----

std::size_t UnkeyedEncodingContainer::count() const {
    return encoder_.value_->size();
}

Encoder UnkeyedEncodingContainer::nextEncoder() {
    nlohmann::json& array = encoder_.value();
    array.push_back(nullptr);
    return Encoder(array.back(), encoder_, static_cast<int>(array.size() - 1));
}

void UnkeyedEncodingContainer::encodeNil() {
    nextEncoder();
}

KeyedEncodingContainer UnkeyedEncodingContainer::nestedContainer() {
    return nextEncoder().container();
}

UnkeyedEncodingContainer UnkeyedEncodingContainer::nestedUnkeyedContainer() {
    return nextEncoder().unkeyedContainer();
}

}  // namespace platform
