#include <Core/JSONDecoder.h>

#include <nlohmann/json.hpp>

namespace platform {

JSONDocument::JSONDocument() : root_(std::make_unique<nlohmann::json>()) {}
JSONDocument::JSONDocument(JSONDocument&&) noexcept = default;
JSONDocument& JSONDocument::operator=(JSONDocument&&) noexcept = default;
JSONDocument::~JSONDocument() = default;

JSONDocument JSONDocument::parse(std::string_view text) {
    JSONDocument document;
    try {
        *document.root_ = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& error) {
        throw DecodingError::dataCorrupted(
            {{}, "The given data was not valid JSON.", std::make_exception_ptr(Error(error.what()))});
    }
    return document;
}

std::string JSONDocument::serialized(bool prettyPrinted) const {
    return root_->dump(prettyPrinted ? 2 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
