#pragma once

#include <Core/Decoder.h>
#include <Core/Encoder.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace mirevan {

// A number that travels as a hexadecimal string: "ff", "#FF" and "0xff" all read as 255, and it is
// written in lower case without prefix or leading zeros.
struct HexValue {
    static constexpr std::string_view codingTypeName = "HexValue";

    std::uint64_t wrappedValue = 0;

    constexpr HexValue() = default;
    constexpr HexValue(std::uint64_t value) : wrappedValue(value) {}  // NOLINT(google-explicit-constructor)

    // The value of a wire string, or nothing when it is not a representable hex number.
    static std::optional<std::uint64_t> parse(std::string_view text);

    static HexValue decode(const platform::Decoder& decoder);
    void encode(platform::Encoder& encoder) const;

    friend constexpr bool operator==(HexValue, HexValue) = default;
};

}  // namespace mirevan

template <>
struct std::hash<mirevan::HexValue> {
    std::size_t operator()(mirevan::HexValue value) const noexcept {
        return std::hash<std::uint64_t>()(value.wrappedValue);
    }
};
