#include <Core/JSONDecoder.h>

#include <Core/JSONText.h>

#include <nlohmann/json.hpp>

namespace platform {

JSONDocument::JSONDocument() : root_(std::make_unique<nlohmann::json>()) {}
JSONDocument::JSONDocument(JSONDocument&&) noexcept = default;
JSONDocument& JSONDocument::operator=(JSONDocument&&) noexcept = default;
JSONDocument::~JSONDocument() = default;

JSONDocument JSONDocument::parse(std::string_view text) {
    JSONDocument document;
    *document.root_ = parseJSON(text);
    return document;
}

std::string JSONDocument::serialized(bool prettyPrinted) const {
    return root_->dump(prettyPrinted ? 2 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
