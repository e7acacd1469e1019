#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace mirevan {

// A property value an analytics output accepts: text, Bool, integer or floating-point number.
class AnalyticsValue {
public:
    using Storage = std::variant<std::string, bool, std::int64_t, double>;

    AnalyticsValue(std::string text) : storage_(std::move(text)) {}
    AnalyticsValue(std::string_view text) : storage_(std::string(text)) {}
    AnalyticsValue(const char* text) : storage_(std::string(text)) {}
    AnalyticsValue(bool flag) : storage_(flag) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) AnalyticsValue(I number) : storage_(static_cast<std::int64_t>(number)) {}
    template <std::floating_point F>
    AnalyticsValue(F number) : storage_(static_cast<double>(number)) {}

    const Storage& storage() const { return storage_; }

    friend bool operator==(const AnalyticsValue&, const AnalyticsValue&) = default;

private:
    Storage storage_;
};

// The values that may be sent as analytics properties.
template <class T>
concept AnalyticsPropertyValueConvertible = std::constructible_from<AnalyticsValue, T>;

using AnalyticsEventProperties = std::map<std::string, AnalyticsValue>;

}  // namespace mirevan
