#pragma once

#include <Core/Coding.h>

#include <array>

namespace mirevan {

// JSON form: an object with exactly one member named after the case, holding an empty object,
// e.g. {"nonBinary": {}}.
enum class Gender { female, male, nonBinary };

inline constexpr std::array<Gender, 3> kAllGenders{Gender::female, Gender::male, Gender::nonBinary};

}  // namespace mirevan

template <>
struct platform::Coding<mirevan::Gender> {
    static std::string typeName() { return "Gender"; }
    static mirevan::Gender decode(const Decoder& decoder);
    static void encode(Encoder& encoder, mirevan::Gender value);
};
