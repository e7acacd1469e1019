#pragma once

// Builders of key-path table rows. Include only from entity sources: it brings in the JSON library.

#include <Mirevan/Model/Entities/QZBaseEntity.h>
#include <Mirevan/Model/Entities/QZMappingError.h>
#include <Mirevan/Model/Transformers/QZValueTransformers.h>

#include <Core/ISO8601DateFormatter.h>
#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/Link.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <type_traits>

namespace mirevan {

class QZStringEntity;

namespace mapping {

using json = nlohmann::json;

[[noreturn]] inline void mismatch(const char* expected, const json& value) {
    throw QZMappingError(std::string("expected ") + expected + ", found " + value.type_name());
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
        if (value.is_boolean())
            out = value.get<bool>();
        else if (value.is_number())
            out = value.get<double>() != 0;
        else
            mismatch("a Boolean", value);
    } else if constexpr (std::is_integral_v<M>) {
        if (value.is_number_integer())
            out = static_cast<M>(value.get<std::int64_t>());
        else if (value.is_number() || value.is_boolean())
            out = static_cast<M>(value.get<double>());
        else
            mismatch("a number", value);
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
                static_cast<E&>(entity).*member = static_cast<M>(
                    transformer->transformedValue(value.is_string() ? value.get<std::string>() : ""));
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
