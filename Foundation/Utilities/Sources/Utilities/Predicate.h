#pragma once

#include <functional>
#include <optional>
#include <utility>

namespace mirevan {

// A test on values of Root; `!p` answers the opposite.
template <class Root>
class Predicate {
public:
    explicit Predicate(std::function<bool(const Root&)> test) : test_(std::move(test)) {}
    bool operator()(const Root& root) const { return test_(root); }
    Predicate operator!() const {
        return Predicate([test = test_](const Root& root) { return !test(root); });
    }

private:
    std::function<bool(const Root&)> test_;
};

// Reads one field of a Root, so that `field(&User::age) >= 18` is a Predicate<User>.
template <class Root, class Value>
class Field {
public:
    explicit Field(std::function<Value(const Root&)> read) : read_(std::move(read)) {}
    Value operator()(const Root& root) const { return read_(root); }

    // Holds when `value` is present and equal to the field.
    friend Predicate<Root> operator==(const Field& f, std::optional<Value> value) {
        return Predicate<Root>([f, value](const Root& root) { return value && f(root) == *value; });
    }
    // Holds when `value` is absent or differs from the field.
    friend Predicate<Root> operator!=(const Field& f, std::optional<Value> value) {
        return Predicate<Root>([f, value](const Root& root) { return !value || !(f(root) == *value); });
    }
    friend Predicate<Root> operator<(const Field& f, Value value) {
        return Predicate<Root>([f, value](const Root& root) { return f(root) < value; });
    }
    friend Predicate<Root> operator<=(const Field& f, Value value) {
        return Predicate<Root>([f, value](const Root& root) { return f(root) <= value; });
    }
    friend Predicate<Root> operator>(const Field& f, Value value) {
        return Predicate<Root>([f, value](const Root& root) { return f(root) > value; });
    }
    friend Predicate<Root> operator>=(const Field& f, Value value) {
        return Predicate<Root>([f, value](const Root& root) { return f(root) >= value; });
    }
    // Holds when a truth-value field is false.
    Predicate<Root> operator!() const requires std::same_as<Value, bool> {
        return *this == std::optional<bool>(false);
    }

private:
    std::function<Value(const Root&)> read_;
};

template <class Root, class Value>
Field<Root, Value> field(Value Root::*member) {
    return Field<Root, Value>([member](const Root& root) { return root.*member; });
}

}  // namespace mirevan
