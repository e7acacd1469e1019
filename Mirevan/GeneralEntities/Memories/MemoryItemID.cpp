#include <Mirevan/GeneralEntities/Memories/MemoryItemID.h>

#include <nlohmann/json.hpp>

namespace mirevan {

std::optional<MemoryItemID> MemoryItemID::decodeJSON(std::string_view json) {
    const auto value = nlohmann::json::parse(json, nullptr, false);
    if (!value.is_string()) return std::nullopt;
    return MemoryItemID{value.get<std::string>()};
}

}  // namespace mirevan
