#pragma once

#include <Core/Data.h>
#include <Core/ErrorObject.h>

#include <optional>

namespace platform::net {
struct HTTPURLResponse;
}

namespace mirevan {

// Takes answers of the type "image/gif" only and passes their bytes on as they came: whoever
// draws them decodes the frames. An answer of another type is left to the next serializer.
class QZGifResponseSerializer {
public:
    static constexpr const char* acceptableContentType = "image/gif";

    static bool accepts(const platform::net::HTTPURLResponse& response);
    // The GIF bytes, whatever the status; nothing for another content type, with the
    // unacceptable-content-type error (`URLError::cannotDecodeContentData`) in `error` when given.
    std::optional<platform::Data> responseObject(const platform::net::HTTPURLResponse& response,
                                                 const platform::Data& data,
                                                 platform::ErrorObject* error = nullptr) const;
};

}  // namespace mirevan
