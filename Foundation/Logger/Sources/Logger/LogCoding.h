#pragma once

// JSON forms of the logger's levels and categories: each travels as its raw integer (a flag) or
// its bit mask (a set). A raw value that names no case fails to decode.

#include <Logger/LogCategories.h>
#include <Logger/LogCategoryFlag.h>
#include <Logger/LogLevel.h>
#include <Logger/LogLevelFlag.h>

#include <Core/Coding.h>

template <>
struct platform::Coding<mirevan::LogLevelFlag> {
    static std::string typeName() { return "LevelFlag"; }
    static mirevan::LogLevelFlag decode(const Decoder& decoder) {
        if (auto level = mirevan::logLevelFlagFromRawValue(decoder.decodeInt64())) return *level;
        throw decoder.dataCorrupted("Cannot initialize LevelFlag from invalid Int value");
    }
    static void encode(Encoder& encoder, mirevan::LogLevelFlag value) {
        encoder.encodeInt64(mirevan::rawValue(value));
    }
};

template <>
struct platform::Coding<mirevan::LogCategoryFlag> {
    static std::string typeName() { return "CategoryFlag"; }
    static mirevan::LogCategoryFlag decode(const Decoder& decoder) {
        if (auto category = mirevan::logCategoryFlagFromRawValue(decoder.decodeInt64())) return *category;
        throw decoder.dataCorrupted("Cannot initialize CategoryFlag from invalid Int value");
    }
    static void encode(Encoder& encoder, mirevan::LogCategoryFlag value) {
        encoder.encodeInt64(mirevan::rawValue(value));
    }
};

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
