#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mirevan {

// Maps the wire names of an enumeration to its stored integers and back. A name outside the table
// reads as `defaultValue`; a value outside it writes as `defaultName` (nothing when that is empty).
class QZValueMappingTransformer {
public:
    QZValueMappingTransformer(std::initializer_list<std::pair<std::string, std::int64_t>> table,
                              std::int64_t defaultValue, std::string defaultName = {})
        : table_(table), defaultValue_(defaultValue), defaultName_(std::move(defaultName)) {}

    std::int64_t transformedValue(const std::string& name) const {
        for (const auto& [key, value] : table_)
            if (key == name) return value;
        return defaultValue_;
    }
    std::optional<std::string> reverseTransformedValue(std::int64_t value) const {
        for (const auto& [key, stored] : table_)
            if (stored == value) return key;
        if (defaultName_.empty()) return std::nullopt;
        return defaultName_;
    }

private:
    std::vector<std::pair<std::string, std::int64_t>> table_;
    std::int64_t defaultValue_;
    std::string defaultName_;
};

}  // namespace mirevan
