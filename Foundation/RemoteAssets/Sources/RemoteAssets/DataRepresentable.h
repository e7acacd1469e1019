#pragma once

#include <Core/Data.h>

#include <concepts>

namespace mirevan {

// A value that lives as bytes: made from them without failing, turned back into them (which may
// throw). Bytes themselves are one, unchanged both ways.
template <class T>
concept DataRepresentable = requires(const T& value, platform::Data data) {
    { T::fromData(std::move(data)) } -> std::same_as<T>;
    { value.data() } -> std::convertible_to<platform::Data>;
};

// The bytes' own representation.
struct RawData {
    platform::Data bytes;
    static RawData fromData(platform::Data data) { return {std::move(data)}; }
    const platform::Data& data() const { return bytes; }
};

}  // namespace mirevan
