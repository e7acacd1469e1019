#pragma once

#include <Networking/HttpBody.h>

#include <optional>
#include <string>
#include <vector>

namespace mirevan {

// A "multipart/form-data" body, sent as one buffer or as a stream that reads the parts in turn.
class MultipartForm final : public HttpBody {
public:
    enum class ContentUploadType { forceData, forceStream, inferredFromParts };

    struct Part {
        std::string name;
        HttpBodyContent content;
        std::optional<std::string> filename;
        std::optional<std::string> contentType;

        static Part text(std::string name, std::string value);
        template <class T>
        static Part json(std::string name, T value, std::shared_ptr<const DataEncoder> encoder) {
            return {std::move(name), HttpBodyContent::data([value = std::move(value), encoder] {
                        return encoder->encode(value);
                    }),
                    std::nullopt, "application/json"};
        }
    };

    // A fresh random upper-case UUID as the boundary.
    explicit MultipartForm(std::vector<Part> parts = {},
                           ContentUploadType type = ContentUploadType::inferredFromParts);
    MultipartForm(std::string boundary, std::vector<Part> parts, ContentUploadType type);

    std::string boundary;
    std::vector<Part> parts;
    ContentUploadType contentUploadType;

    HttpHeaders additionalHeaders() const override;
    HttpBodyContent content() const override;
};

}  // namespace mirevan
