#include <Networking/Detail/SerialInputStream.h>
#include <Networking/MultipartForm.h>

#include <Core/ErrorObject.h>
#include <Core/UUID.h>

#include <algorithm>

namespace mirevan {

namespace {

HttpBodyContent textPiece(std::string text) {
    return HttpBodyContent::data([text = std::move(text)] { return platform::Data(text); });
}

std::string partHeader(const std::string& boundary, const MultipartForm::Part& part) {
    std::string text = "--" + boundary + "\r\n";
    text += "Content-Disposition: form-data; name=\"" + part.name + "\"";
    if (part.filename) {
        std::string escaped = *part.filename;
        std::replace(escaped.begin(), escaped.end(), '"', '_');
        text += "; filename=\"" + escaped + "\"";
    }
    text += "\r\n";
    if (part.contentType) text += "Content-Type: " + *part.contentType + "\r\n";
    text += "\r\n";
    return text;
}

std::vector<HttpBodyContent> pieces(const std::string& boundary,
                                    const std::vector<MultipartForm::Part>& parts) {
    std::vector<HttpBodyContent> list;
    list.reserve(parts.size() * 3 + 1);
    for (const auto& part : parts) {
        list.push_back(textPiece(partHeader(boundary, part)));
        list.push_back(part.content);
        list.push_back(textPiece("\r\n"));
    }
    list.push_back(textPiece("--" + boundary + "--\r\n"));
    return list;
}

platform::Data blob(const std::vector<HttpBodyContent>& list) {
    platform::Data data;
    for (const auto& piece : list)
        if (const auto* source = piece.asData()) data.append(source->produce());
    return data;
}

std::shared_ptr<platform::InputStream> stream(const std::vector<HttpBodyContent>& list) {
    std::vector<std::shared_ptr<platform::InputStream>> members;
    members.reserve(list.size());
    for (const auto& piece : list) {
        if (const auto* data = piece.asData()) {
            members.push_back(platform::InputStream::withData(data->produce()));
        } else if (const auto* file = piece.asFile()) {
            auto member = platform::InputStream::withURL(file->produce());
            if (!member) throw platform::ErrorObject::urlError(platform::URLError::cannotOpenFile);
            members.push_back(std::move(member));
        } else {
            members.push_back(piece.asStream()->produce());
        }
    }
    return std::make_shared<detail::SerialInputStream>(std::move(members));
}

}  // namespace

MultipartForm::Part MultipartForm::Part::text(std::string name, std::string value) {
    return {std::move(name),
            HttpBodyContent::data([value = std::move(value)] { return platform::Data(value); }), std::nullopt,
            std::nullopt};
}

MultipartForm::MultipartForm(std::vector<Part> parts, ContentUploadType type)
    : MultipartForm(platform::UUID().uuidString(), std::move(parts), type) {}

MultipartForm::MultipartForm(std::string boundary, std::vector<Part> parts, ContentUploadType type)
    : boundary(std::move(boundary)), parts(std::move(parts)), contentUploadType(type) {}

HttpHeaders MultipartForm::additionalHeaders() const {
    return {{HttpHeaderKey::contentType(), "multipart/form-data; boundary=" + boundary}};
}

HttpBodyContent MultipartForm::content() const {
    auto list = pieces(boundary, parts);
    bool asStream = contentUploadType == ContentUploadType::forceStream;
    if (contentUploadType == ContentUploadType::inferredFromParts)
        asStream = std::any_of(list.begin(), list.end(),
                               [](const auto& piece) { return piece.asData() == nullptr; });
    if (asStream) return HttpBodyContent::stream([list] { return stream(list); });
    return HttpBodyContent::data([list] { return blob(list); });
}

}  // namespace mirevan
