#include <Mirevan/Utilities/Categories/FoundationExtras.h>

#include <Core/Calendar.h>

#include <nlohmann/json.hpp>

namespace mirevan {

std::string jsonListString(const std::vector<std::string>& elements) {
    std::string text = "[";
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) text += ", ";
        // dump() writes the element as a quoted JSON string with every escape it needs.
        text +=
            platform::JSONValue(elements[i]).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return text + "]";
}

platform::JSONValue dictionaryByAddingDictionary(const platform::JSONValue& base,
                                                 const platform::JSONValue& other) {
    if (!other.is_object() || !base.is_object()) return base;
    platform::JSONValue merged = base;
    for (const auto& [key, value] : other.items()) {
        auto existing = merged.find(key);
        if (existing != merged.end() && existing->is_object() && value.is_object()) {
            *existing = dictionaryByAddingDictionary(*existing, value);
        } else {
            merged[key] = value;
        }
    }
    return merged;
}

std::string hexString(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const auto byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0f];
    }
    return text;
}

int daysSinceDate(platform::Date date, platform::Date since) {
    const auto calendar = platform::Calendar::current();
    const auto difference = calendar.dateComponents({platform::Calendar::Component::day},
                                                    calendar.startOfDay(since), calendar.startOfDay(date));
    return difference.day.value_or(0);
}

}  // namespace mirevan
