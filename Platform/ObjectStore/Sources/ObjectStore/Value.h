#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform::db {

class Object;

using Bytes = std::vector<std::uint8_t>;

// One stored value, or one argument of a predicate. Booleans and enumerations are integers; an object
// stands for its row (so a link can be compared with it); a list of values is the right side of IN.
class Value {
public:
    using List = std::vector<Value>;
    using Storage = std::variant<std::monostate, std::int64_t, double, std::string, Bytes, List>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(std::nullopt_t) {}
    Value(bool value) : storage_(std::int64_t{value}) {}
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) Value(I value)
        : storage_(static_cast<std::int64_t>(value)) {}
    template <class E>
    requires std::is_enum_v<E> Value(E value) : storage_(static_cast<std::int64_t>(value)) {}
    Value(double value) : storage_(value) {}
    Value(float value) : storage_(double{value}) {}
    Value(std::string value) : storage_(std::move(value)) {}
    Value(std::string_view value) : storage_(std::string(value)) {}
    Value(const char* value) : storage_(std::string(value)) {}
    Value(Bytes value) : storage_(std::move(value)) {}
    Value(List values) : storage_(std::move(values)) {}
    // An object stands for its row; an unmanaged object matches no row.
    Value(const Object& object);
    Value(const std::shared_ptr<Object>& object);
    template <class T>
    requires std::is_base_of_v<Object, T> Value(const std::shared_ptr<T>& object)
        : Value(std::static_pointer_cast<Object>(object)) {}
    template <class T>
    Value(const std::optional<T>& value) {
        if (value) *this = Value(*value);
    }
    // Any container of values (a vector or set of ids) is a list, for IN.
    template <class R>
    requires(requires(const R& r) {
        std::begin(r);
        std::end(r);
    } && !std::is_convertible_v<const R&, std::string_view> &&
             !std::is_same_v<R, Bytes> && !std::is_same_v<R, List>) Value(const R& values) {
        List list;
        for (const auto& value : values) list.emplace_back(value);
        storage_ = std::move(list);
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(storage_); }
    const std::int64_t* integer() const { return std::get_if<std::int64_t>(&storage_); }
    const double* real() const { return std::get_if<double>(&storage_); }
    const std::string* string() const { return std::get_if<std::string>(&storage_); }
    const Bytes* bytes() const { return std::get_if<Bytes>(&storage_); }
    const List* list() const { return std::get_if<List>(&storage_); }

    // The number of an integer or real value (0 otherwise).
    double number() const;
    std::string takeString();
    Bytes takeBytes();

    const Storage& storage() const { return storage_; }
    bool operator==(const Value&) const = default;

private:
    Storage storage_;
};

}  // namespace platform::db
