#pragma once

#include <Core/Coding.h>

#include <array>
#include <string_view>

namespace mirevan {

// The app language. Its stored and wire form is an object with one member named after the case,
// holding an empty object: {"english":{}}.
enum class Language { english, japanese };

inline constexpr std::array<Language, 2> allLanguages{Language::english, Language::japanese};

}  // namespace mirevan

template <>
struct platform::Coding<mirevan::Language> {
    static std::string typeName() { return "Language"; }
    static mirevan::Language decode(const Decoder& decoder);
    static void encode(Encoder& encoder, mirevan::Language value);
};
