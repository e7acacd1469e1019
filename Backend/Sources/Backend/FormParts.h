#pragma once

#include "Backend/Request.h"

#include <map>
#include <optional>
#include <string>

namespace mirevan::backend {

// One part of a "multipart/form-data" body.
struct FormPart {
    std::optional<std::string> filename;
    std::optional<std::string> contentType;
    std::string body;
};

// The media type of the request's Content-Type, without parameters, in lower case.
std::string mediaType(const Request& request);

// The parts of a "multipart/form-data" body by name; nothing when the request is not such a form or
// the body is not well formed.
std::optional<std::map<std::string, FormPart>> formParts(const Request& request);

}  // namespace mirevan::backend
