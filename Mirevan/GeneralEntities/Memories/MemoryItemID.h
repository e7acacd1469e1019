#pragma once

#include <optional>
#include <string>

namespace mirevan {

// The id of a memory item; stored and sent as a JSON string.
struct MemoryItemID {
    std::string rawValue;
    friend bool operator==(const MemoryItemID&, const MemoryItemID&) = default;

    // The id in `json` (a JSON string); nothing when it is not one.
    static std::optional<MemoryItemID> decodeJSON(std::string_view json);
};

}  // namespace mirevan
