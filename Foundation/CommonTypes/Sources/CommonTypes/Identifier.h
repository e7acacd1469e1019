#pragma once

#include <Core/Decoder.h>
#include <Core/Encoder.h>

#include <functional>
#include <string>

namespace mirevan {

// A typed identifier: `Tag` only keeps identifiers of different kinds apart. Travels as a bare
// JSON string.
template <class Tag>
struct Identifier {
    static constexpr std::string_view codingTypeName = "Identifier";

    std::string rawValue;

    Identifier() = default;
    explicit Identifier(std::string raw) : rawValue(std::move(raw)) {}
    Identifier(const char* raw) : rawValue(raw) {}  // NOLINT(google-explicit-constructor)

    static Identifier decode(const platform::Decoder& decoder) { return Identifier(decoder.decodeString()); }
    void encode(platform::Encoder& encoder) const { encoder.encodeString(rawValue); }

    friend bool operator==(const Identifier&, const Identifier&) = default;
    friend auto operator<=>(const Identifier&, const Identifier&) = default;
};

}  // namespace mirevan

template <class Tag>
struct std::hash<mirevan::Identifier<Tag>> {
    std::size_t operator()(const mirevan::Identifier<Tag>& id) const noexcept {
        return std::hash<std::string>()(id.rawValue);
    }
};
