#pragma once

#include <ObjectStore/Value.h>

#include <optional>
#include <string>
#include <type_traits>

namespace platform::db {

enum class PropertyType { integer, boolean, real, string, data, link, list };

// How a member type is stored. Specialise it for a type of your own (a date, an identifier) by
// mapping it onto one of the stored types:
//   template <> struct ColumnTraits<Date> {
//       static constexpr PropertyType type = PropertyType::real;
//       static constexpr bool optional = false;
//       static Value toValue(const Date& d) { return d.timeIntervalSince1970(); }
//       static Date fromValue(Value&& v) { return Date(v.number()); }
//   };
template <class M, class = void>
struct ColumnTraits;

template <>
struct ColumnTraits<bool> {
    static constexpr PropertyType type = PropertyType::boolean;
    static constexpr bool optional = false;
    static Value toValue(bool value) { return value; }
    static bool fromValue(Value&& value) { return value.number() != 0; }
};

template <class I>
struct ColumnTraits<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static constexpr PropertyType type = PropertyType::integer;
    static constexpr bool optional = false;
    static Value toValue(I value) { return value; }
    static I fromValue(Value&& value) {
        if (const auto* i = value.integer()) return static_cast<I>(*i);
        return static_cast<I>(value.number());
    }
};

template <class E>
struct ColumnTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr PropertyType type = PropertyType::integer;
    static constexpr bool optional = false;
    static Value toValue(E value) { return value; }
    static E fromValue(Value&& value) {
        return static_cast<E>(ColumnTraits<std::underlying_type_t<E>>::fromValue(std::move(value)));
    }
};

template <class F>
struct ColumnTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static constexpr PropertyType type = PropertyType::real;
    static constexpr bool optional = false;
    static Value toValue(F value) { return static_cast<double>(value); }
    static F fromValue(Value&& value) { return static_cast<F>(value.number()); }
};

template <>
struct ColumnTraits<std::string> {
    static constexpr PropertyType type = PropertyType::string;
    static constexpr bool optional = false;
    static Value toValue(const std::string& value) { return value; }
    static std::string fromValue(Value&& value) { return value.takeString(); }
};

template <>
struct ColumnTraits<Bytes> {
    static constexpr PropertyType type = PropertyType::data;
    static constexpr bool optional = false;
    static Value toValue(const Bytes& value) { return value; }
    static Bytes fromValue(Value&& value) { return value.takeBytes(); }
};

template <class M>
struct ColumnTraits<std::optional<M>> {
    static constexpr PropertyType type = ColumnTraits<M>::type;
    static constexpr bool optional = true;
    static Value toValue(const std::optional<M>& value) {
        return value ? ColumnTraits<M>::toValue(*value) : Value();
    }
    static std::optional<M> fromValue(Value&& value) {
        if (value.isNull()) return std::nullopt;
        return ColumnTraits<M>::fromValue(std::move(value));
    }
};

}  // namespace platform::db
