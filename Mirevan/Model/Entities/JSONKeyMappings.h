#pragma once

// Builders of key-path table rows. Include only from entity sources: it brings in the JSON library.

#include <Mirevan/Model/Entities/QZBaseEntity.h>
#include <Mirevan/Model/Entities/QZMappingError.h>
#include <Mirevan/Model/Transformers/QZValueTransformers.h>

#include <Core/ISO8601DateFormatter.h>
#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/Link.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace mirevan {

class QZStringEntity;

namespace mapping {

using json = nlohmann::json;

[[noreturn]] inline void mismatch(const char* expected, const json& value) {
    throw QZMappingError(std::string("expected ") + expected + ", found " + value.type_name());
}

// A JSON number as the integer type M: a fraction, or a value M cannot hold, is a mapping error
// (a plain conversion would round it or be undefined).
template <class M>
M integerFromJSON(const json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<M>::max()))
            return static_cast<M>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (std::in_range<M>(number)) return static_cast<M>(number);
    } else {
        // Exactly representable bounds: -2^63 and 2^63 for 64 bits, the type's own for smaller ones.
        const double number = value.get<double>();
        const double lowest = static_cast<double>(std::numeric_limits<M>::min());
        const double pastHighest = (static_cast<double>(std::numeric_limits<M>::max() / 2) + 1) * 2;
        if (number == std::trunc(number) && number >= lowest && number < pastHighest)
            return static_cast<M>(number);
        if (number != std::trunc(number) && std::isfinite(number))
            throw QZMappingError("expected an integer, found " + value.dump());
    }
    throw QZMappingError("number out of range: " + value.dump());
}

platform::Date dateFromJSON(const json& value);
json dateToJSON(platform::Date date);
std::shared_ptr<QZStringEntity> stringEntity(const std::string& value);
const std::string& stringEntityValue(const QZStringEntity& entity);

template <class T>
struct IsLink : std::false_type {};
template <class T>
struct IsLink<platform::db::Link<T>> : std::true_type {};
template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<platform::db::DatabaseList<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class M>
void read(const json& value, M& out) {
    if constexpr (std::is_same_v<M, std::string>) {
        if (!value.is_string()) mismatch("a string", value);
        out = value.get<std::string>();
    } else if constexpr (std::is_same_v<M, bool>) {
        // The server writes true and false; a number here is a different field's value, not a flag.
        if (!value.is_boolean()) mismatch("a Boolean", value);
        out = value.get<bool>();
    } else if constexpr (std::is_integral_v<M>) {
        if (!value.is_number()) mismatch("a number", value);
        out = integerFromJSON<M>(value);
    } else if constexpr (std::is_floating_point_v<M>) {
        if (!value.is_number()) mismatch("a number", value);
        out = value.get<double>();
    } else if constexpr (std::is_same_v<M, platform::Date>) {
        out = dateFromJSON(value);
    } else if constexpr (IsOptional<M>::value) {
        typename M::value_type inner{};
        read(value, inner);
        out = std::move(inner);
    } else if constexpr (IsLink<M>::value) {
        if (!value.is_object()) mismatch("an object", value);
        out = QZBaseEntity::entityFromJSONDictionary<typename M::Target>(value);
    } else if constexpr (IsList<M>::value) {
        if (!value.is_array()) mismatch("an array", value);
        out.clear();
        for (const auto& element : value) {
            if constexpr (std::is_same_v<typename M::Target, QZStringEntity>) {
                if (!element.is_string()) mismatch("a string", element);
                out.append(stringEntity(element.get<std::string>()));
            } else {
                if (!element.is_object()) mismatch("an object", element);
                out.append(QZBaseEntity::entityFromJSONDictionary<typename M::Target>(element));
            }
        }
    } else {
        static_assert(sizeof(M) == 0, "no JSON form for this member type");
    }
}

template <class M>
json write(const M& value) {
    if constexpr (std::is_same_v<M, std::string>) {
        return value.empty() ? json() : json(value);
    } else if constexpr (std::is_arithmetic_v<M>) {
        return json(value);
    } else if constexpr (std::is_same_v<M, platform::Date>) {
        return dateToJSON(value);
    } else if constexpr (IsOptional<M>::value) {
        return value ? write(*value) : json();
    } else if constexpr (IsLink<M>::value) {
        const auto target = value.get();
        return target ? target->toJSON() : json();
    } else if constexpr (IsList<M>::value) {
        auto array = json::array();
        for (const auto& element : value) {
            if (!element) continue;
            if constexpr (std::is_same_v<typename M::Target, QZStringEntity>)
                array.push_back(stringEntityValue(*element));
            else
                array.push_back(element->toJSON());
        }
        return array;
    }
}

// A property read and written as its JSON value.
template <class E, class M>
JSONKeyMapping key(std::string property, std::string keyPath, M E::*member) {
    return {
        std::move(property), std::move(keyPath),
        [member](QZBaseEntity& entity, const json& value) { read(value, static_cast<E&>(entity).*member); },
        [member](const QZBaseEntity& entity) { return write(static_cast<const E&>(entity).*member); }};
}

// An integer property read from a wire name through a named value transformer.
template <class E, class M>
JSONKeyMapping named(std::string property, std::string keyPath, M E::*member,
                     std::string_view transformerName) {
    const auto* transformer = &QZValueTransformers::transformer(transformerName);
    return {std::move(property), std::move(keyPath),
            [member, transformer](QZBaseEntity& entity, const json& value) {
                // An unknown name maps to the transformer's default; a value that is no name at all
                // is a wrong payload.
                if (!value.is_string()) mismatch("a name", value);
                static_cast<E&>(entity).*member =
                    static_cast<M>(transformer->transformedValue(value.get<std::string>()));
            },
            [member, transformer](const QZBaseEntity& entity) {
                const auto name = transformer->reverseTransformedValue(
                    static_cast<std::int64_t>(static_cast<const E&>(entity).*member));
                return name ? json(*name) : json();
            }};
}

// A property that keeps any JSON value as its text.
template <class E>
JSONKeyMapping jsonText(std::string property, std::string keyPath, std::optional<std::string> E::*member) {
    return {
        std::move(property), std::move(keyPath),
        [member](QZBaseEntity& entity, const json& value) { static_cast<E&>(entity).*member = value.dump(); },
        [member](const QZBaseEntity& entity) {
            const auto& text = static_cast<const E&>(entity).*member;
            return text ? json::parse(*text, nullptr, false) : json();
        }};
}

// A key-path table: the base class's rows, then the class's own (a row for the same property replaces
// the inherited one).
JSONKeyPathTable extend(const JSONKeyPathTable& base, JSONKeyPathTable own);

}  // namespace mapping
}  // namespace mirevan
