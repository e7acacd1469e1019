#include "Backend/FormParts.h"

#include <algorithm>
#include <cctype>

namespace mirevan::backend {

namespace {

std::string lowercasedFormText(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::optional<std::string> headerParameter(const std::string& header, const std::string& name) {
    const std::string key = name + "=\"";
    const std::size_t start = header.find(key);
    if (start == std::string::npos) return std::nullopt;
    const std::size_t end = header.find('"', start + key.size());
    if (end == std::string::npos) return std::nullopt;
    return header.substr(start + key.size(), end - start - key.size());
}

}  // namespace

// The media type of the Content-Type value, without parameters, in lower case.
std::string mediaType(const Request& request) {
    std::string type = request.header("Content-Type").value_or("");
    type = type.substr(0, type.find(';'));
    while (!type.empty() && type.back() == ' ') type.pop_back();
    return lowercasedFormText(type);
}

std::optional<std::map<std::string, FormPart>> formParts(const Request& request) {
    if (mediaType(request) != "multipart/form-data") return std::nullopt;
    const std::string type = request.header("Content-Type").value_or("");
    const std::size_t at = type.find("boundary=");
    if (at == std::string::npos) return std::nullopt;
    const std::string delimiter = "--" + type.substr(at + 9);
    std::map<std::string, FormPart> parts;
    std::size_t position = request.body.find(delimiter);
    while (position != std::string::npos) {
        position += delimiter.size();
        if (request.body.compare(position, 2, "--") == 0) return parts;
        if (request.body.compare(position, 2, "\r\n") != 0) return std::nullopt;
        const std::size_t headersEnd = request.body.find("\r\n\r\n", position);
        const std::size_t next = request.body.find("\r\n" + delimiter, position);
        if (headersEnd == std::string::npos || next == std::string::npos || headersEnd > next)
            return std::nullopt;
        FormPart part;
        std::optional<std::string> name;
        std::size_t line = position + 2;
        while (line < headersEnd) {
            const std::size_t lineEnd = request.body.find("\r\n", line);
            const std::string header = request.body.substr(line, lineEnd - line);
            const std::string field = lowercasedFormText(header.substr(0, header.find(':')));
            const std::string value = header.substr(std::min(header.find(':') + 2, header.size()));
            if (field == "content-disposition") {
                name = headerParameter(value, "name");
                part.filename = headerParameter(value, "filename");
            } else if (field == "content-type") {
                part.contentType = value;
            }
            line = lineEnd + 2;
        }
        if (!name) return std::nullopt;
        part.body = request.body.substr(headersEnd + 4, next - headersEnd - 4);
        parts[*name] = std::move(part);
        position = next + 2;
    }
    return std::nullopt;
}

}  // namespace mirevan::backend
