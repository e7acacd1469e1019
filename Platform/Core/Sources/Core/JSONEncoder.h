#pragma once

#include <Core/Coding.h>
#include <Core/Data.h>
#include <Core/DateCodingStrategy.h>
#include <Core/JSONDecoder.h>

namespace platform {

// Encodes values as JSON text. Object keys come out sorted; strings are written as UTF-8,
// with invalid byte sequences replaced.
class JSONEncoder {
public:
    DateEncodingStrategy dateEncodingStrategy;
    bool prettyPrinted = false;

    template <class T>
    Data encode(const T& value) const {
        JSONDocument document = encodeToDocument(value);
        return Data(document.serialized(prettyPrinted));
    }

    template <class T>
    std::string encodeToString(const T& value) const {
        return encodeToDocument(value).serialized(prettyPrinted);
    }

    // Encodes into `target`, replacing it.
    template <class T>
    void encodeValue(const T& value, nlohmann::json& target) const {
        JSONEncodingOptions options{dateEncodingStrategy};
        Encoder encoder(target, options);
        encoder.encodeNil();
        encoder.encode(value);
    }

    template <class T>
    JSONDocument encodeToDocument(const T& value) const {
        JSONDocument document;
        encodeValue(value, document.root());
        return document;
    }
};

}  // namespace platform
