#include <Mirevan/Networking/QZGifResponseSerializer.h>

#include <Net/HTTPURLResponse.h>

#include <algorithm>
#include <cctype>

namespace mirevan {

bool QZGifResponseSerializer::accepts(const platform::net::HTTPURLResponse& response) {
    std::string type = response.value("Content-Type").value_or("");
    type = type.substr(0, type.find(';'));
    type.erase(std::remove_if(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c); }), type.end());
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return type == acceptableContentType;
}

std::optional<platform::Data> QZGifResponseSerializer::responseObject(const platform::net::HTTPURLResponse& response,
                                                                      const platform::Data& data, platform::ErrorObject* error) const {
    if (accepts(response)) return data;
    if (error)
        *error = platform::ErrorObject::urlError(
            platform::URLError::cannotDecodeContentData,
            {{std::string(platform::kLocalizedDescriptionKey), "Request failed: unacceptable content-type: " +
                                                                  response.value("Content-Type").value_or("none")}});
    return std::nullopt;
}

}  // namespace mirevan
