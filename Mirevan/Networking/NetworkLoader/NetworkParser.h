#pragma once

#include <Mirevan/Networking/NetworkLoader/QZHTTPClient.h>
#include <Mirevan/Networking/NetworkLoader/ServerDateFormatter.h>

#include <Core/Coding.h>
#include <Core/JSONDecoder.h>
#include <Runtime/Error.h>

#include <exception>
#include <functional>
#include <optional>
#include <string_view>

namespace mirevan {

// Turns the REST client's answers into wire records.
class NetworkParser {
public:
    class ParserError : public platform::Error {
    public:
        enum class Kind { parseError, emptyData, invalidResponse };

        static ParserError parseError(std::exception_ptr underlying);
        static ParserError emptyData();
        static ParserError invalidResponse();

        Kind kind() const { return kind_; }
        // The serialiser's or decoder's error (parseError).
        const std::exception_ptr& underlying() const { return underlying_; }

    private:
        ParserError(Kind kind, std::exception_ptr underlying, std::string message);
        Kind kind_;
        std::exception_ptr underlying_;
    };

    // The JSON tree to decode: the answer's, or the member `key` of it. Throws emptyData when
    // there is no answer or no such member, and invalidResponse (after logging the type names)
    // when the value is not a JSON object or array.
    static const nlohmann::json& jsonToParse(const std::optional<QZResponseObject>& json,
                                             std::optional<std::string_view> key,
                                             std::string_view recordType);

    // Accepts exactly the bytes of "OK"; anything else is invalidResponse, nothing is emptyData.
    static void parseAcknowledgement(const std::optional<QZResponseObject>& response);
};

// Decodes a T from the answer (or its member `key`) with server dates in the server date format;
// `decoderSetup` may change the decoder first. Decoding failures are ParserError::parseError.
template <class T>
T parseJSON(const std::optional<QZResponseObject>& json, std::optional<std::string_view> key = std::nullopt,
            const std::function<void(platform::JSONDecoder&)>& decoderSetup = nullptr) {
    const nlohmann::json& value = NetworkParser::jsonToParse(json, key, platform::codingTypeName<T>());
    platform::JSONDecoder decoder;
    decoder.dateDecodingStrategy = platform::DateDecodingStrategy::formatted(serverDateFormatter());
    if (decoderSetup) decoderSetup(decoder);
    try {
        return decoder.decodeValue<T>(value);
    } catch (...) {
        throw NetworkParser::ParserError::parseError(std::current_exception());
    }
}

}  // namespace mirevan
