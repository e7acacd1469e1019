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

    // Decodes a T from the answer (or its member `key`) with server dates in the server date
    // format; `decoderSetupCallback` may change the decoder first. No answer, or no object holding
    // `key`, is emptyData; anything else that fails (a value that is not a JSON object or array,
    // which is logged with the type names, or a decoding error) is parseError wrapping the failure.
    template <class T>
    static T parseJSON(const std::optional<QZResponseObject>& json,
                       std::optional<std::string_view> key = std::nullopt,
                       const std::function<void(platform::JSONDecoder&)>& decoderSetupCallback = nullptr) {
        const nlohmann::json& value = jsonToParse(json, key, platform::codingTypeName<T>());
        platform::JSONDecoder decoder;
        decoder.dateDecodingStrategy = platform::DateDecodingStrategy::formatted(serverDateFormatter());
        if (decoderSetupCallback) decoderSetupCallback(decoder);
        try {
            return decoder.decodeValue<T>(value);
        } catch (...) {
            throw ParserError::parseError(std::current_exception());
        }
    }

    // The answer of an update: exactly the bytes "OK" passes; no answer is emptyData, anything else
    // invalidResponse.
    static void parseOK(const std::optional<QZResponseObject>& response);

private:
    // The JSON tree to decode: the answer's, or the member `key` of it.
    static const nlohmann::json& jsonToParse(const std::optional<QZResponseObject>& json,
                                             std::optional<std::string_view> key,
                                             std::string_view recordType);
};

}  // namespace mirevan
