#pragma once

// The coding layer: how C++ values map to JSON and back.
//
// A wire record declares its keys once, in a member template that serves both directions:
//
//     struct MessageDTO {
//         std::string id;
//         std::optional<std::string> text;
//         std::vector<std::string> tags;
//
//         template <class Coder> void coding(Coder& c) {
//             c("id", id);                  // required
//             c("text", text);              // std::optional: may be missing or null
//             c("tags", tags, std::vector<std::string>{}); // missing or null: the default
//         }
//     };
//
// Types with rules of their own provide `static T decode(const Decoder&)` and
// `void encode(Encoder&) const`, or specialize Coding<T>. Enumerations with raw values
// provide `codingRawValues(E)` (found by argument-dependent lookup) returning rawValues<E>(…).

#include <Core/Data.h>
#include <Core/Decoder.h>
#include <Core/Encoder.h>

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace platform {

class URL;
class UUID;

namespace coding_detail {

std::string unqualifiedTypeName(const std::type_info& type);

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
inline constexpr bool isOptional = IsOptional<T>::value;

template <class T>
inline constexpr bool alwaysFalse = false;

}  // namespace coding_detail

// ---- Enumerations with raw values ----------------------------------------------------------

template <class E, class Raw, std::size_t N>
struct RawValueTable {
    std::array<std::pair<E, Raw>, N> cases;
    std::optional<E> fallback;

    // The case used for raw values that no case has, instead of a decoding error.
    constexpr RawValueTable withFallback(E value) const {
        RawValueTable table = *this;
        table.fallback = value;
        return table;
    }
    // The first case with this raw value.
    constexpr std::optional<E> caseMatching(const Raw& raw) const {
        for (const auto& [value, candidate] : cases)
            if (candidate == raw) return value;
        return std::nullopt;
    }
    constexpr std::optional<Raw> rawValueOf(E value) const {
        for (const auto& [candidate, raw] : cases)
            if (candidate == value) return raw;
        return std::nullopt;
    }
};

template <class E, std::size_t N>
constexpr RawValueTable<E, std::string_view, N> rawValues(const std::pair<E, std::string_view> (&cases)[N]) {
    RawValueTable<E, std::string_view, N> table{};
    for (std::size_t i = 0; i < N; ++i) table.cases[i] = cases[i];
    return table;
}

template <class E, std::size_t N>
constexpr RawValueTable<E, std::int64_t, N> intRawValues(const std::pair<E, std::int64_t> (&cases)[N]) {
    RawValueTable<E, std::int64_t, N> table{};
    for (std::size_t i = 0; i < N; ++i) table.cases[i] = cases[i];
    return table;
}

template <class E>
concept HasRawValues = std::is_enum_v<E> && requires(E e) {
    codingRawValues(e);
};

// The raw value of a case (the case must be listed).
template <HasRawValues E>
constexpr auto rawValue(E value) {
    return *codingRawValues(E{}).rawValueOf(value);
}

// The first case with this raw value, or absent (the fallback is not applied).
template <HasRawValues E, class Raw>
constexpr std::optional<E> caseMatching(const Raw& raw) {
    return codingRawValues(E{}).caseMatching(raw);
}

// ---- Type names, as error texts and logs show them -----------------------------------------

template <class T>
struct Coding;

template <class T>
std::string codingTypeName() {
    if constexpr (requires { T::codingTypeName; }) {
        return std::string(T::codingTypeName);
    } else if constexpr (requires { Coding<T>::typeName(); }) {
        return Coding<T>::typeName();
    } else {
        return coding_detail::unqualifiedTypeName(typeid(T));
    }
}

// ---- Declared coding: the member template `coding(Coder&)` ------------------------------------

struct KeyPath {
    std::vector<std::string_view> keys;
};

// A value nested under several keys: keyPath("profile", "name").
template <class... Keys>
KeyPath keyPath(Keys... keys) {
    return {{std::string_view(keys)...}};
}

class DecodingCoder {
public:
    static constexpr bool isDecoding = true;

    explicit DecodingCoder(const Decoder& decoder) : container_(decoder.container()) {}

    // A required field; a std::optional field may be missing or null.
    template <class V>
    void operator()(std::string_view key, V& value) {
        read(container_, key, value);
    }

    // A field that takes `fallback` when missing or null.
    template <class V, class D>
    void operator()(std::string_view key, V& value, D&& fallback) {
        auto decoded = container_.decodeIfPresent<V>(key);
        value = decoded ? std::move(*decoded) : V(std::forward<D>(fallback));
    }

    template <class V>
    void operator()(const KeyPath& path, V& value) {
        readPath(container_, path, 0, value);
    }

    // A value read from the same object as the record's own fields.
    template <class V>
    void inlined(V& value) {
        value = container_.decoder().template decode<V>();
    }

    const KeyedDecodingContainer& container() const { return container_; }

private:
    template <class V>
    static void read(const KeyedDecodingContainer& container, std::string_view key, V& value) {
        if constexpr (coding_detail::isOptional<V>)
            value = container.decodeIfPresent<typename V::value_type>(key);
        else
            value = container.decode<V>(key);
    }

    template <class V>
    static void readPath(const KeyedDecodingContainer& container, const KeyPath& path, std::size_t i,
                         V& value) {
        if (i + 1 >= path.keys.size()) {
            read(container, path.keys.empty() ? std::string_view() : path.keys[i], value);
        } else if constexpr (coding_detail::isOptional<V>) {
            auto nested = container.nestedDecoderIfPresent(path.keys[i]);
            if (!nested) {
                value.reset();
                return;
            }
            KeyedDecodingContainer next = nested->container();
            readPath(next, path, i + 1, value);
        } else {
            KeyedDecodingContainer next = container.nestedContainer(path.keys[i]);
            readPath(next, path, i + 1, value);
        }
    }

    KeyedDecodingContainer container_;
};

class EncodingCoder {
public:
    static constexpr bool isDecoding = false;

    explicit EncodingCoder(Encoder& encoder) : container_(encoder.container()) {}

    // A std::optional field is left out while it holds no value.
    template <class V>
    void operator()(std::string_view key, const V& value) {
        write(container_, key, value);
    }

    template <class V, class D>
    void operator()(std::string_view key, const V& value, D&&) {
        container_.encode(key, value);
    }

    template <class V>
    void operator()(const KeyPath& path, const V& value) {
        if constexpr (coding_detail::isOptional<V>) {
            if (!value) return;
        }
        writePath(container_, path, 0, value);
    }

    template <class V>
    void inlined(const V& value) {
        container_.encoder().encode(value);
    }

    KeyedEncodingContainer& container() { return container_; }

private:
    template <class V>
    static void write(KeyedEncodingContainer& container, std::string_view key, const V& value) {
        if constexpr (coding_detail::isOptional<V>)
            container.encodeIfPresent(key, value);
        else
            container.encode(key, value);
    }

    template <class V>
    static void writePath(KeyedEncodingContainer& container, const KeyPath& path, std::size_t i,
                          const V& value) {
        if (i + 1 >= path.keys.size()) {
            write(container, path.keys.empty() ? std::string_view() : path.keys[i], value);
            return;
        }
        KeyedEncodingContainer next = container.nestedContainer(path.keys[i]);
        writePath(next, path, i + 1, value);
    }

    KeyedEncodingContainer container_;
};

template <class T>
concept HasCodingMember = requires(T& value, DecodingCoder& decoding, EncodingCoder& encoding) {
    value.coding(decoding);
    value.coding(encoding);
};

template <class T>
concept HasStaticDecode = requires(const Decoder& decoder) {
    { T::decode(decoder) } -> std::convertible_to<T>;
};

template <class T>
concept HasMemberEncode = requires(const T& value, Encoder& encoder) {
    value.encode(encoder);
};

// ---- Coding<T>: the traits every encode and decode goes through -------------------------------

template <class T>
struct Coding {
    static T decode(const Decoder& decoder) {
        if constexpr (HasStaticDecode<T>) {
            return T::decode(decoder);
        } else if constexpr (HasCodingMember<T>) {
            T value{};
            DecodingCoder coder(decoder);
            value.coding(coder);
            return value;
        } else if constexpr (HasRawValues<T>) {
            constexpr auto table = codingRawValues(T{});
            using Raw = std::decay_t<decltype(table.cases[0].second)>;
            if constexpr (std::is_same_v<Raw, std::string_view>) {
                std::string raw = decoder.decodeString();
                if (auto value = table.caseMatching(raw)) return *value;
                if (table.fallback) return *table.fallback;
                throw decoder.dataCorrupted("Cannot initialize " + codingTypeName<T>() +
                                            " from invalid String value " + raw);
            } else {
                std::int64_t raw = decoder.decodeInt64();
                if (auto value = table.caseMatching(raw)) return *value;
                if (table.fallback) return *table.fallback;
                throw decoder.dataCorrupted("Cannot initialize " + codingTypeName<T>() +
                                            " from invalid Int value " + std::to_string(raw));
            }
        } else {
            static_assert(coding_detail::alwaysFalse<T>, "no coding declared for this type");
        }
    }

    static void encode(Encoder& encoder, const T& value) {
        if constexpr (HasMemberEncode<T>) {
            value.encode(encoder);
        } else if constexpr (HasCodingMember<T>) {
            EncodingCoder coder(encoder);
            const_cast<T&>(value).coding(coder);  // the encoding coder only reads
        } else if constexpr (HasRawValues<T>) {
            constexpr auto table = codingRawValues(T{});
            auto raw = table.rawValueOf(value);
            if (!raw) throw encoder.invalidValue(codingTypeName<T>(), "Case without a raw value");
            if constexpr (std::is_same_v<std::decay_t<decltype(*raw)>, std::string_view>)
                encoder.encodeString(*raw);
            else
                encoder.encodeInt64(*raw);
        } else {
            static_assert(coding_detail::alwaysFalse<T>, "no coding declared for this type");
        }
    }
};

template <>
struct Coding<bool> {
    static std::string typeName() { return "Bool"; }
    static bool decode(const Decoder& d) { return d.decodeBool(); }
    static void encode(Encoder& e, bool v) { e.encodeBool(v); }
};

template <>
struct Coding<std::string> {
    static std::string typeName() { return "String"; }
    static std::string decode(const Decoder& d) { return d.decodeString(); }
    static void encode(Encoder& e, const std::string& v) { e.encodeString(v); }
};

namespace coding_detail {

template <class T>
constexpr std::string_view integerTypeName() {
    if constexpr (std::is_signed_v<T>) {
        if constexpr (sizeof(T) == 8)
            return "Int";
        else if constexpr (sizeof(T) == 4)
            return "Int32";
        else if constexpr (sizeof(T) == 2)
            return "Int16";
        else
            return "Int8";
    } else {
        if constexpr (sizeof(T) == 8)
            return "UInt64";
        else if constexpr (sizeof(T) == 4)
            return "UInt32";
        else if constexpr (sizeof(T) == 2)
            return "UInt16";
        else
            return "UInt8";
    }
}

[[noreturn]] void throwNumberDoesNotFit(const Decoder& decoder, std::string_view typeName);

}  // namespace coding_detail

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) struct Coding<T> {
    static std::string typeName() { return std::string(coding_detail::integerTypeName<T>()); }
    static T decode(const Decoder& d) {
        constexpr auto name = coding_detail::integerTypeName<T>();
        if constexpr (std::is_signed_v<T>) {
            std::int64_t v = d.decodeInt64(name);
            if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
                coding_detail::throwNumberDoesNotFit(d, name);
            return static_cast<T>(v);
        } else {
            std::uint64_t v = d.decodeUInt64(name);
            if (v > std::numeric_limits<T>::max()) coding_detail::throwNumberDoesNotFit(d, name);
            return static_cast<T>(v);
        }
    }
    static void encode(Encoder& e, T v) {
        if constexpr (std::is_signed_v<T>)
            e.encodeInt64(v);
        else
            e.encodeUInt64(v);
    }
};

template <>
struct Coding<double> {
    static std::string typeName() { return "Double"; }
    static double decode(const Decoder& d) { return d.decodeDouble(); }
    static void encode(Encoder& e, double v) { e.encodeDouble(v); }
};

template <>
struct Coding<float> {
    static std::string typeName() { return "Float"; }
    static float decode(const Decoder& d) { return static_cast<float>(d.decodeDouble("Float")); }
    static void encode(Encoder& e, float v) { e.encodeDouble(v, "Float"); }
};

template <>
struct Coding<Date> {
    static std::string typeName() { return "Date"; }
    static Date decode(const Decoder& d) { return d.decodeDate(); }
    static void encode(Encoder& e, Date v) { e.encodeDate(v); }
};

// Base64 text, as the platform writes byte buffers.
template <>
struct Coding<Data> {
    static std::string typeName() { return "Data"; }
    static Data decode(const Decoder& d);
    static void encode(Encoder& e, const Data& v);
};

// The URL's absolute string.
template <>
struct Coding<URL> {
    static std::string typeName() { return "URL"; }
    static URL decode(const Decoder& d);
    static void encode(Encoder& e, const URL& v);
};

// The upper-case canonical text.
template <>
struct Coding<UUID> {
    static std::string typeName() { return "UUID"; }
    static UUID decode(const Decoder& d);
    static void encode(Encoder& e, const UUID& v);
};

// Any JSON value, kept as it is.
template <>
struct Coding<nlohmann::json> {
    static std::string typeName() { return "JSON"; }
    static nlohmann::json decode(const Decoder& d);
    static void encode(Encoder& e, const nlohmann::json& v);
};

template <class T>
struct Coding<std::optional<T>> {
    static std::string typeName() { return "Optional<" + codingTypeName<T>() + ">"; }
    static std::optional<T> decode(const Decoder& d) {
        if (d.decodeNil()) return std::nullopt;
        return Coding<T>::decode(d);
    }
    static void encode(Encoder& e, const std::optional<T>& v) {
        if (v)
            Coding<T>::encode(e, *v);
        else
            e.encodeNil();
    }
};

namespace coding_detail {

template <class Collection, class Insert>
Collection decodeArray(const Decoder& d, Insert insert) {
    UnkeyedDecodingContainer container = d.unkeyedContainer();
    Collection result;
    if constexpr (requires { result.reserve(std::size_t{}); }) result.reserve(container.count());
    while (!container.isAtEnd()) insert(result, container.template decode<typename Collection::value_type>());
    return result;
}

template <class Collection>
void encodeArray(Encoder& e, const Collection& values) {
    UnkeyedEncodingContainer container = e.unkeyedContainer();
    for (const auto& value : values) container.encode(value);
}

template <class K>
inline constexpr bool isStringKey = std::is_same_v<K, std::string>;

// Maps keyed by text are objects; any other map is one flat array of alternating keys and
// values, as the platform writes them.
template <class Map>
Map decodeMap(const Decoder& d) {
    using K = typename Map::key_type;
    using V = typename Map::mapped_type;
    Map result;
    if constexpr (isStringKey<K>) {
        KeyedDecodingContainer container = d.container();
        for (const auto& key : container.allKeys()) result.emplace(key, container.template decode<V>(key));
    } else {
        UnkeyedDecodingContainer container = d.unkeyedContainer();
        while (!container.isAtEnd()) {
            K key = container.template decode<K>();
            if (container.isAtEnd())
                throw container.decoder().dataCorrupted(
                    "Expected a value for the last key of the dictionary");
            result.insert_or_assign(std::move(key), container.template decode<V>());
        }
    }
    return result;
}

template <class Map>
void encodeMap(Encoder& e, const Map& values) {
    if constexpr (isStringKey<typename Map::key_type>) {
        KeyedEncodingContainer container = e.container();
        for (const auto& [key, value] : values) container.encode(key, value);
    } else {
        UnkeyedEncodingContainer container = e.unkeyedContainer();
        for (const auto& [key, value] : values) {
            container.encode(key);
            container.encode(value);
        }
    }
}

}  // namespace coding_detail

template <class T, class A>
struct Coding<std::vector<T, A>> {
    static std::string typeName() { return "Array<" + codingTypeName<T>() + ">"; }
    static std::vector<T, A> decode(const Decoder& d) {
        return coding_detail::decodeArray<std::vector<T, A>>(
            d, [](auto& c, T&& v) { c.push_back(std::move(v)); });
    }
    static void encode(Encoder& e, const std::vector<T, A>& v) { coding_detail::encodeArray(e, v); }
};

template <class T, class C, class A>
struct Coding<std::set<T, C, A>> {
    static std::string typeName() { return "Set<" + codingTypeName<T>() + ">"; }
    static std::set<T, C, A> decode(const Decoder& d) {
        return coding_detail::decodeArray<std::set<T, C, A>>(d,
                                                             [](auto& c, T&& v) { c.insert(std::move(v)); });
    }
    static void encode(Encoder& e, const std::set<T, C, A>& v) { coding_detail::encodeArray(e, v); }
};

template <class T, class H, class E, class A>
struct Coding<std::unordered_set<T, H, E, A>> {
    using Set = std::unordered_set<T, H, E, A>;
    static std::string typeName() { return "Set<" + codingTypeName<T>() + ">"; }
    static Set decode(const Decoder& d) {
        return coding_detail::decodeArray<Set>(d, [](auto& c, T&& v) { c.insert(std::move(v)); });
    }
    static void encode(Encoder& e, const Set& v) { coding_detail::encodeArray(e, v); }
};

template <class K, class V, class C, class A>
struct Coding<std::map<K, V, C, A>> {
    using Map = std::map<K, V, C, A>;
    static std::string typeName() {
        return "Dictionary<" + codingTypeName<K>() + ", " + codingTypeName<V>() + ">";
    }
    static Map decode(const Decoder& d) { return coding_detail::decodeMap<Map>(d); }
    static void encode(Encoder& e, const Map& v) { coding_detail::encodeMap(e, v); }
};

template <class K, class V, class H, class E, class A>
struct Coding<std::unordered_map<K, V, H, E, A>> {
    using Map = std::unordered_map<K, V, H, E, A>;
    static std::string typeName() {
        return "Dictionary<" + codingTypeName<K>() + ", " + codingTypeName<V>() + ">";
    }
    static Map decode(const Decoder& d) { return coding_detail::decodeMap<Map>(d); }
    static void encode(Encoder& e, const Map& v) { coding_detail::encodeMap(e, v); }
};

// ---- The container templates, now that Coding<T> is known -----------------------------------

template <class T>
T Decoder::decode() const {
    return Coding<T>::decode(*this);
}

template <class T>
T KeyedDecodingContainer::decode(std::string_view key) const {
    const nlohmann::json* value = find(key);
    if (!value) throw keyNotFound(key);
    Decoder child(*value, decoder_, key);
    if constexpr (!coding_detail::isOptional<T>) {
        if (child.decodeNil()) throw child.valueNotFound(codingTypeName<T>());
    }
    return Coding<T>::decode(child);
}

template <class T>
std::optional<T> KeyedDecodingContainer::decodeIfPresent(std::string_view key) const {
    const nlohmann::json* value = find(key);
    if (!value) return std::nullopt;
    Decoder child(*value, decoder_, key);
    if (child.decodeNil()) return std::nullopt;
    return Coding<T>::decode(child);
}

template <class T>
T UnkeyedDecodingContainer::decode() {
    Decoder child = nextDecoder(codingTypeName<T>());
    if constexpr (!coding_detail::isOptional<T>) {
        if (child.decodeNil()) {
            --currentIndex_;  // a failed read does not consume the element
            throw child.valueNotFound(codingTypeName<T>());
        }
    }
    return Coding<T>::decode(child);
}

template <class T>
std::optional<T> UnkeyedDecodingContainer::decodeIfPresent() {
    Decoder child = nextDecoder(codingTypeName<T>());
    if (child.decodeNil()) return std::nullopt;
    return Coding<T>::decode(child);
}

template <class T>
void Encoder::encode(const T& value) {
    Coding<T>::encode(*this, value);
}

template <class T>
void KeyedEncodingContainer::encode(std::string_view key, const T& value) {
    Encoder child = nestedEncoder(key);
    Coding<T>::encode(child, value);
}

template <class T>
void KeyedEncodingContainer::encodeIfPresent(std::string_view key, const std::optional<T>& value) {
    if (value) encode(key, *value);
}

template <class T>
void UnkeyedEncodingContainer::encode(const T& value) {
    Encoder child = nextEncoder();
    Coding<T>::encode(child, value);
}

}  // namespace platform
