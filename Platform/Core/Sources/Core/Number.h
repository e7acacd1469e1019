#pragma once

#include <cstdint>
#include <memory>
#include <variant>

namespace platform {

// The object layer's boxed number: an immutable object holding a Boolean, an integer or a double,
// readable as any of them. Numbers compare by value.
class Number {
public:
    static std::shared_ptr<const Number> make(bool value) {
        return std::make_shared<const Number>(Value(value));
    }
    static std::shared_ptr<const Number> make(std::int64_t value) {
        return std::make_shared<const Number>(Value(value));
    }
    static std::shared_ptr<const Number> make(double value) {
        return std::make_shared<const Number>(Value(value));
    }

    using Value = std::variant<bool, std::int64_t, double>;
    explicit Number(Value value) : value_(value) {}

    bool boolValue() const { return doubleValue() != 0; }
    std::int64_t int64Value() const {
        return std::visit([](auto v) { return static_cast<std::int64_t>(v); }, value_);
    }
    double doubleValue() const {
        return std::visit([](auto v) { return static_cast<double>(v); }, value_);
    }

    friend bool operator==(const Number& a, const Number& b) { return a.doubleValue() == b.doubleValue(); }

private:
    Value value_;
};

}  // namespace platform
