#pragma once

#include <Core/Coding.h>
#include <Logger/LogCategories.h>
#include <Logger/LogLevel.h>

// The developer's logging settings are stored as the raw value of their option sets.
template <>
struct platform::Coding<mirevan::LogLevel> {
    static std::string typeName() { return "Level"; }
    static mirevan::LogLevel decode(const Decoder& decoder) {
        return mirevan::LogLevel(decoder.decodeInt64());
    }
    static void encode(Encoder& encoder, mirevan::LogLevel value) { encoder.encodeInt64(value.rawValue()); }
};

template <>
struct platform::Coding<mirevan::LogCategories> {
    static std::string typeName() { return "Categories"; }
    static mirevan::LogCategories decode(const Decoder& decoder) {
        return mirevan::LogCategories(decoder.decodeInt64());
    }
    static void encode(Encoder& encoder, mirevan::LogCategories value) {
        encoder.encodeInt64(value.rawValue());
    }
};
