#include <RemoteAssets/ImageCoder.h>

namespace mirevan {

platform::Data DefaultImageCoder::encode(const platform::ui::UIImage& image) const {
    auto bytes = image.image().pngData();
    if (bytes.empty()) throw ImageEncodingError();
    return platform::Data(std::move(bytes));
}

std::optional<platform::ui::UIImage> DefaultImageCoder::decode(const platform::Data& data) const {
    auto image = platform::gfx::Image::decode(data.bytes());
    if (!image) return std::nullopt;
    return platform::ui::UIImage(std::move(*image));
}

}  // namespace mirevan
