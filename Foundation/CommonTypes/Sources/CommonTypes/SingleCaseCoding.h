#pragma once

#include <Core/CodingError.h>
#include <Core/Decoder.h>
#include <Core/Encoder.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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

namespace mirevan {

// Each case of an enumeration with its member name, for `decodeSingleCase` and `encodeSingleCase`.
template <class E, std::size_t N>
using SingleCaseKeys = std::array<std::pair<E, std::string_view>, N>;

// The case whose member is present; that member holds an empty object ({"male": {}}).
template <class E, std::size_t N>
E decodeSingleCase(const platform::Decoder& decoder, const SingleCaseKeys<E, N>& keys,
                   std::string_view typeName) {
    std::array<std::string_view, N> names;
    for (std::size_t index = 0; index < N; ++index) names[index] = keys[index].second;
    const auto container = decoder.container();
    const std::size_t index = detail::singleCaseIndex(container, names, typeName);
    container.nestedContainer(names[index]);
    return keys[index].first;
}

template <class E, std::size_t N>
void encodeSingleCase(platform::Encoder& encoder, E value, const SingleCaseKeys<E, N>& keys) {
    for (const auto& [kind, key] : keys) {
        if (kind == value) encoder.container().nestedContainer(key);
    }
}

}  // namespace mirevan
