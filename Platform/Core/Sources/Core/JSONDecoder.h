#pragma once

#include <Core/Coding.h>
#include <Core/Data.h>
#include <Core/DateCodingStrategy.h>

#include <memory>
#include <string_view>

namespace platform {

// A parsed JSON text that owns its tree.
class JSONDocument {
public:
    JSONDocument();
    JSONDocument(JSONDocument&&) noexcept;
    JSONDocument& operator=(JSONDocument&&) noexcept;
    ~JSONDocument();

    // Throws DecodingError (data corrupted, "The given data was not valid JSON.") for bad text and for
    // text nested deeper than kMaximumJSONDepth.
    static JSONDocument parse(std::string_view text);

    nlohmann::json& root() { return *root_; }
    const nlohmann::json& root() const { return *root_; }
    std::string serialized(bool prettyPrinted = false) const;

private:
    std::unique_ptr<nlohmann::json> root_;
};

// Decodes values from JSON text or from an already parsed tree.
class JSONDecoder {
public:
    DateDecodingStrategy dateDecodingStrategy;

    template <class T>
    T decode(const Data& data) const {
        return decode<T>(data.view());
    }

    template <class T>
    T decode(std::string_view text) const {
        JSONDocument document = JSONDocument::parse(text);
        return decodeValue<T>(document.root());
    }

    // From a tree that is already parsed (named apart: a JSON value converts from almost anything).
    template <class T>
    T decodeValue(const nlohmann::json& value) const {
        JSONDecodingOptions options{dateDecodingStrategy};
        Decoder decoder(value, options);
        return decoder.decode<T>();
    }
};

}  // namespace platform
