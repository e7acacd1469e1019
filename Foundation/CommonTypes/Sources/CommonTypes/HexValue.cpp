#include <CommonTypes/HexValue.h>

#include <Core/Hex.h>

#include <limits>
#include <string>

namespace mirevan {

std::optional<std::uint64_t> HexValue::parse(std::string_view text) {
    if (text.starts_with("#")) {
        text.remove_prefix(1);
    } else if (text.starts_with("0x")) {
        text.remove_prefix(2);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        const auto digit = platform::hexDigitValue(c);
        if (!digit) return std::nullopt;
        if (value > (std::numeric_limits<std::uint64_t>::max() >> 4)) return std::nullopt;
        value = (value << 4) | *digit;
    }
    if (negative && value != 0) return std::nullopt;
    return value;
}

HexValue HexValue::decode(const platform::Decoder& decoder) {
    const std::string text = decoder.decodeString();
    if (auto value = parse(text)) return HexValue(*value);
    throw decoder.dataCorrupted("    Value " + text + " is not representable as hex Int\n    with " +
                                std::string(codingTypeName));
}

void HexValue::encode(platform::Encoder& encoder) const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    std::uint64_t rest = wrappedValue;
    do {
        text.insert(text.begin(), kDigits[rest & 0xf]);
        rest >>= 4;
    } while (rest != 0);
    encoder.encodeString(text);
}

}  // namespace mirevan
