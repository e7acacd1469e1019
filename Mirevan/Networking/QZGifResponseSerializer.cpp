#include <Mirevan/Networking/QZGifResponseSerializer.h>

#include <Net/HTTPURLResponse.h>

#include <cctype>

namespace mirevan {

bool QZGifResponseSerializer::accepts(const platform::net::HTTPURLResponse& response) {
    // The media type: what comes before any parameter, without spaces, in lower case.
    std::string type;
    for (const char c : response.value("Content-Type").value_or("")) {
        if (c == ';') break;
        if (!std::isspace(static_cast<unsigned char>(c)))
            type.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return type == acceptableContentType;
}

std::optional<platform::Data> QZGifResponseSerializer::responseObject(
    const platform::net::HTTPURLResponse& response, const platform::Data& data,
    platform::ErrorObject* error) const {
    if (accepts(response)) return data;
    if (error)
        *error = platform::ErrorObject::urlError(platform::URLError::cannotDecodeContentData,
                                                 {{std::string(platform::kLocalizedDescriptionKey),
                                                   "Request failed: unacceptable content-type: " +
                                                       response.value("Content-Type").value_or("none")}});
    return std::nullopt;
}

}  // namespace mirevan
