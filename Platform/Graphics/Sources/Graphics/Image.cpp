#include <Graphics/Image.h>

#include <Graphics/Internal/ImageCodecs.h>
#include <Graphics/Internal/PixelFormat.h>

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>

namespace platform::gfx {

using internal::premultiply;
using internal::to8;
using internal::unpremultiply;

namespace {

enum class Format { png, jpeg, webp, gif, unknown };

Format sniff(std::span<const std::uint8_t> b) {
    auto starts = [&](std::initializer_list<std::uint8_t> sig, std::size_t at = 0) {
        if (b.size() < at + sig.size()) return false;
        return std::equal(sig.begin(), sig.end(), b.begin() + std::ptrdiff_t(at));
    };
    if (starts({0x89, 'P', 'N', 'G'})) return Format::png;
    if (starts({0xFF, 0xD8, 0xFF})) return Format::jpeg;
    if (starts({'R', 'I', 'F', 'F'}) && starts({'W', 'E', 'B', 'P'}, 8)) return Format::webp;
    if (starts({'G', 'I', 'F', '8'})) return Format::gif;
    return Format::unknown;
}

std::uint64_t nextVersion() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

}  // namespace

Image::Image(int pixelWidth, int pixelHeight, double scale)
    : width_(std::max(0, pixelWidth)),
      height_(std::max(0, pixelHeight)),
      scale_(scale > 0 ? scale : 1),
      pixels_(std::make_shared<std::vector<std::uint32_t>>(std::size_t(width_) * std::size_t(height_), 0u)),
      version_(nextVersion()) {}

std::optional<Image> Image::decode(std::span<const std::uint8_t> bytes, double scale,
                                   const ImageDecodeLimits& limits) {
    try {
        return decodeChecked(bytes, scale, limits);
    } catch (const ImageDecodeError&) {
        return std::nullopt;
    }
}

std::optional<Image> Image::decodeChecked(std::span<const std::uint8_t> bytes, double scale,
                                          const ImageDecodeLimits& limits) {
    switch (sniff(bytes)) {
        case Format::png:
            return internal::decodePng(bytes, scale, limits);
        case Format::jpeg:
            return internal::decodeJpeg(bytes, scale, limits);
        case Format::webp:
        case Format::gif: {
            auto animated = AnimatedImage::decodeChecked(bytes, scale, limits);
            if (!animated || animated->frames.empty()) return std::nullopt;
            return animated->frames.front().image;
        }
        case Format::unknown:
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Image> Image::load(const std::filesystem::path& file, double scale) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode(bytes, scale);
}

std::optional<AnimatedImage> AnimatedImage::decode(std::span<const std::uint8_t> bytes, double scale,
                                                   const ImageDecodeLimits& limits) {
    try {
        return decodeChecked(bytes, scale, limits);
    } catch (const ImageDecodeError&) {
        return std::nullopt;
    }
}

std::optional<AnimatedImage> AnimatedImage::decodeChecked(std::span<const std::uint8_t> bytes, double scale,
                                                          const ImageDecodeLimits& limits) {
    switch (sniff(bytes)) {
        case Format::webp:
            return internal::decodeWebp(bytes, scale, limits);
        case Format::gif:
            return internal::decodeGif(bytes, scale, limits);
        case Format::png:
        case Format::jpeg: {
            auto still = Image::decodeChecked(bytes, scale, limits);
            if (!still) return std::nullopt;
            AnimatedImage a;
            a.frames.push_back({*still, 0});
            return a;
        }
        case Format::unknown:
            return std::nullopt;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> Image::jpegData(double quality) const {
    return internal::encodeJpeg(*this, quality);
}

ImageOrientation exifOrientation(std::span<const std::uint8_t> b) {
    if (sniff(b) != Format::jpeg) return ImageOrientation::up;
    auto u16 = [&](std::size_t at, bool little) -> unsigned {
        return little ? unsigned(b[at]) | unsigned(b[at + 1]) << 8
                      : unsigned(b[at]) << 8 | unsigned(b[at + 1]);
    };
    auto u32 = [&](std::size_t at, bool little) -> std::size_t {
        return little ? std::size_t(u16(at, true)) | std::size_t(u16(at + 2, true)) << 16
                      : std::size_t(u16(at, false)) << 16 | std::size_t(u16(at + 2, false));
    };
    // Walk the markers up to the image data, looking for APP1 "Exif".
    std::size_t at = 2;
    while (at + 4 <= b.size() && b[at] == 0xFF) {
        const unsigned marker = b[at + 1];
        const std::size_t length = u16(at + 2, false);
        if (marker == 0xDA || length < 2 || at + 2 + length > b.size()) break;
        const std::size_t segment = at + 4, end = at + 2 + length;
        if (marker == 0xE1 && end - segment >= 14 &&
            std::equal(b.begin() + std::ptrdiff_t(segment), b.begin() + std::ptrdiff_t(segment + 6),
                       std::begin("Exif\0\0"))) {
            const std::size_t tiff = segment + 6;
            const bool little = b[tiff] == 'I';
            if (!little && b[tiff] != 'M') break;
            const std::size_t ifd = tiff + u32(tiff + 4, little);
            if (ifd + 2 > end) break;
            const unsigned count = u16(ifd, little);
            for (unsigned i = 0; i < count; ++i) {
                const std::size_t entry = ifd + 2 + std::size_t(i) * 12;
                if (entry + 12 > end) break;
                if (u16(entry, little) != 0x0112) continue;
                switch (u16(entry + 8, little)) {
                    case 2:
                        return ImageOrientation::upMirrored;
                    case 3:
                        return ImageOrientation::down;
                    case 4:
                        return ImageOrientation::downMirrored;
                    case 5:
                        return ImageOrientation::leftMirrored;
                    case 6:
                        return ImageOrientation::right;
                    case 7:
                        return ImageOrientation::rightMirrored;
                    case 8:
                        return ImageOrientation::left;
                    default:
                        return ImageOrientation::up;
                }
            }
            break;
        }
        at = end;
    }
    return ImageOrientation::up;
}

double AnimatedImage::totalDuration() const {
    double total = 0;
    for (const auto& f : frames) total += f.duration;
    return total;
}

Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    auto c = unpremultiply((*pixels_)[std::size_t(y) * std::size_t(width_) + std::size_t(x)]);
    return Color::rgb255(c.r, c.g, c.b, c.a / 255.0);
}

std::uint32_t* Image::mutableData() {
    if (!pixels_) return nullptr;
    version_ = nextVersion();
    if (pixels_.use_count() > 1) pixels_ = std::make_shared<std::vector<std::uint32_t>>(*pixels_);
    return pixels_->data();
}

void Image::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    mutableData()[std::size_t(y) * std::size_t(width_) + std::size_t(x)] =
        premultiply(to8(c.r), to8(c.g), to8(c.b), to8(c.a));
}

void Image::fill(Color c) {
    if (isNull()) return;
    std::uint32_t p = premultiply(to8(c.r), to8(c.g), to8(c.b), to8(c.a));
    std::uint32_t* d = mutableData();
    std::fill(d, d + std::size_t(width_) * std::size_t(height_), p);
}

std::vector<std::uint8_t> Image::pngData() const {
    return internal::encodePng(*this);
}

bool Image::writePNG(const std::filesystem::path& file) const {
    auto bytes = pngData();
    if (bytes.empty()) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

Image Image::scaled(int pixelWidth, int pixelHeight, ImageInterpolation interpolation) const {
    Image out(pixelWidth, pixelHeight, scale_);
    if (isNull() || out.isNull()) return out;
    cairo_surface_t* src = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(data())), CAIRO_FORMAT_ARGB32, width_,
        height_, stride());
    cairo_surface_t* dst =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.mutableData()),
                                            CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight, out.stride());
    cairo_t* cr = cairo_create(dst);
    cairo_scale(cr, double(pixelWidth) / width_, double(pixelHeight) / height_);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_filter_t filter = interpolation == ImageInterpolation::none  ? CAIRO_FILTER_NEAREST
                            : interpolation == ImageInterpolation::low ? CAIRO_FILTER_BILINEAR
                                                                       : CAIRO_FILTER_GOOD;
    cairo_pattern_set_filter(cairo_get_source(cr), filter);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(dst);
    cairo_surface_destroy(src);
    return out;
}

Image Image::templated(Color color) const {
    Image out(width_, height_, scale_);
    if (isNull()) return out;
    const std::uint32_t* s = data();
    std::uint32_t* d = out.mutableData();
    for (std::size_t i = 0, n = std::size_t(width_) * std::size_t(height_); i < n; ++i) {
        double coverage = double(s[i] >> 24) / 255.0;
        d[i] = premultiply(to8(color.r), to8(color.g), to8(color.b), to8(color.a * coverage));
    }
    return out;
}

}  // namespace platform::gfx
