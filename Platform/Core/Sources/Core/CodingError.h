#pragma once

#include <Runtime/Error.h>

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One step of a coding path: an object key or an array index.
struct CodingKey {
    std::string stringValue;
    std::optional<int> intValue;

    static CodingKey key(std::string name) { return {std::move(name), std::nullopt}; }
    // Array positions read as "Index 3", as the platform names them.
    static CodingKey index(int index) { return {"Index " + std::to_string(index), index}; }

    friend bool operator==(const CodingKey&, const CodingKey&) = default;
};

using CodingPath = std::vector<CodingKey>;

// Keys joined by dots, indices in brackets: "messages[2].author.name".
std::string describeCodingPath(const CodingPath& path);

struct CodingErrorContext {
    CodingPath codingPath;
    std::string debugDescription;
    std::exception_ptr underlyingError;
};

// Why a JSON value could not be decoded. The kinds and the default texts follow the platform's
// JSON decoder, so code that inspects `debugDescription` or `codingPath` sees what it expects.
class DecodingError : public Error {
public:
    enum class Kind { typeMismatch, valueNotFound, keyNotFound, dataCorrupted };

    static DecodingError typeMismatch(std::string type, CodingErrorContext context);
    static DecodingError valueNotFound(std::string type, CodingErrorContext context);
    static DecodingError keyNotFound(CodingKey key, CodingErrorContext context);
    static DecodingError dataCorrupted(CodingErrorContext context);

    Kind kind() const { return kind_; }
    // The expected type (typeMismatch, valueNotFound).
    const std::string& typeName() const { return typeName_; }
    // The missing key (keyNotFound).
    const CodingKey& key() const { return key_; }
    const CodingErrorContext& context() const { return context_; }
    const CodingPath& codingPath() const { return context_.codingPath; }
    const std::string& debugDescription() const { return context_.debugDescription; }

    // "The data couldn’t be read because it is missing." / "… isn’t in the correct format."
    std::string localizedDescription() const;
    // Kind, path and debug description, for logs.
    std::string description() const;

private:
    DecodingError(Kind kind, std::string typeName, CodingKey key, CodingErrorContext context);

    Kind kind_;
    std::string typeName_;
    CodingKey key_;
    CodingErrorContext context_;
};

// A value that has no JSON form (a non-finite number, a custom encoder's refusal).
class EncodingError : public Error {
public:
    static EncodingError invalidValue(std::string type, CodingErrorContext context);

    const std::string& typeName() const { return typeName_; }
    const CodingErrorContext& context() const { return context_; }
    const CodingPath& codingPath() const { return context_.codingPath; }
    const std::string& debugDescription() const { return context_.debugDescription; }

private:
    EncodingError(std::string typeName, CodingErrorContext context);

    std::string typeName_;
    CodingErrorContext context_;
};

}  // namespace platform
