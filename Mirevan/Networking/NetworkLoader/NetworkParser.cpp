#include <Mirevan/Networking/NetworkLoader/NetworkParser.h>

#include <Runtime/Error.h>

#include <Logger/Logger.h>

#include <nlohmann/json.hpp>

#include <string>

namespace mirevan {
namespace {

std::string kindName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::object:
            return "Dictionary";
        case nlohmann::json::value_t::array:
            return "Array";
        case nlohmann::json::value_t::string:
            return "String";
        case nlohmann::json::value_t::boolean:
            return "Bool";
        case nlohmann::json::value_t::null:
            return "NSNull";
        default:
            return "Number";
    }
}

[[noreturn]] void rejectValue(std::string_view typeName, std::string_view recordType) {
    LogError([&] {
        return "Failed to parse object of type " + std::string(typeName) + " as " + std::string(recordType);
    });
    throw NetworkParser::ParserError::parseError(
        std::make_exception_ptr(NetworkParser::ParserError::invalidResponse()));
}

}  // namespace

NetworkParser::ParserError::ParserError(Kind kind, std::exception_ptr underlying, std::string message)
    : platform::Error(std::move(message)), kind_(kind), underlying_(std::move(underlying)) {}

NetworkParser::ParserError NetworkParser::ParserError::parseError(std::exception_ptr underlying) {
    std::string message = "parseError";
    if (underlying) message += ": " + platform::describe(underlying);
    return ParserError(Kind::parseError, std::move(underlying), std::move(message));
}

NetworkParser::ParserError NetworkParser::ParserError::emptyData() {
    return ParserError(Kind::emptyData, nullptr, "emptyData");
}

NetworkParser::ParserError NetworkParser::ParserError::invalidResponse() {
    return ParserError(Kind::invalidResponse, nullptr, "invalidResponse");
}

const nlohmann::json& NetworkParser::jsonToParse(const std::optional<QZResponseObject>& json,
                                                 std::optional<std::string_view> key,
                                                 std::string_view recordType) {
    if (!json) throw ParserError::emptyData();
    const auto* document = std::get_if<std::shared_ptr<const platform::JSONDocument>>(&*json);
    if (key) {
        if (!document || !*document || !(*document)->root().is_object()) throw ParserError::emptyData();
        const auto& root = (*document)->root();
        const auto member = root.find(*key);
        if (member == root.end()) throw ParserError::emptyData();
        if (!member->is_object() && !member->is_array()) rejectValue(kindName(*member), recordType);
        return *member;
    }
    if (!document || !*document) rejectValue("Data", recordType);
    const auto& root = (*document)->root();
    if (!root.is_object() && !root.is_array()) rejectValue(kindName(root), recordType);
    return root;
}

void NetworkParser::parseOK(const std::optional<QZResponseObject>& response) {
    if (!response) throw ParserError::emptyData();
    const auto* bytes = std::get_if<platform::Data>(&*response);
    if (!bytes || bytes->view() != "OK") throw ParserError::invalidResponse();
}

}  // namespace mirevan
