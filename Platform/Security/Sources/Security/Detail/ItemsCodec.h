#pragma once

#include <Core/Data.h>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::security::detail {

using Items = std::map<std::string, Data, std::less<>>;

// The plain form of one service's items before sealing: a count, then each account and value with
// its length (little-endian 32-bit).
std::vector<std::uint8_t> encodeItems(const Items& items);
// Nothing when the bytes are not a complete, well-formed item list.
std::optional<Items> decodeItems(const std::vector<std::uint8_t>& bytes);

}  // namespace platform::security::detail
