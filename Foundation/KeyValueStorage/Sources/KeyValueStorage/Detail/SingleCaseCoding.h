#pragma once

#include <Core/CodingError.h>
#include <Core/Decoder.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace mirevan::detail {

// An enumeration stored as an object with one member named after its case: the index in `names`
// of the one case name present. Members that name no case are not counted; none or several fail
// with a type mismatch.
template <std::size_t N>
std::size_t singleCaseIndex(const platform::KeyedDecodingContainer& container,
                            const std::array<std::string_view, N>& names, std::string_view typeName) {
    std::optional<std::size_t> found;
    int recognised = 0;
    for (std::size_t index = 0; index < N; ++index) {
        if (!container.contains(names[index])) continue;
        ++recognised;
        found = index;
    }
    if (recognised != 1) {
        throw platform::DecodingError::typeMismatch(
            std::string(typeName),
            {container.codingPath(), "Invalid number of keys found, expected one.", nullptr});
    }
    return *found;
}

}  // namespace mirevan::detail
