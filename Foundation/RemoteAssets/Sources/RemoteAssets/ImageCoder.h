#pragma once

#include <Core/Data.h>
#include <Runtime/Error.h>
#include <UI/Kit/UIControls.h>

#include <optional>
#include <string>

namespace mirevan {

class ImageEncoding {
public:
    virtual ~ImageEncoding() = default;
    virtual platform::Data encode(const platform::ui::UIImage& image) const = 0;
};

class ImageDecoding {
public:
    virtual ~ImageDecoding() = default;
    // Nothing for bytes that are no readable image.
    virtual std::optional<platform::ui::UIImage> decode(const platform::Data& data) const = 0;
    // How the decoder names itself in the log.
    virtual std::string description() const = 0;
};

class ImageCoder : public ImageEncoding, public ImageDecoding {};

class ImageEncodingError : public platform::Error {
public:
    ImageEncodingError() : Error("The image cannot be encoded") {}
};

// PNG out; in, whatever the platform reads (PNG, JPEG, WebP, GIF), within the platform's decode
// limits, so a server's oversized canvas is no image rather than a huge allocation.
class DefaultImageCoder final : public ImageCoder {
public:
    platform::Data encode(const platform::ui::UIImage& image) const override;
    std::optional<platform::ui::UIImage> decode(const platform::Data& data) const override;
    std::string description() const override { return "DefaultImageCoder"; }
};

}  // namespace mirevan
