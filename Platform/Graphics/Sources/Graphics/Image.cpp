#include <Graphics/Image.h>

#include <Graphics/Internal/ImageCodecs.h>
#include <Graphics/Internal/PixelFormat.h>

#include <cairo.h>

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

std::optional<Image> Image::decode(std::span<const std::uint8_t> bytes, double scale) {
    switch (sniff(bytes)) {
        case Format::png:
            return internal::decodePng(bytes, scale);
        case Format::jpeg:
            return internal::decodeJpeg(bytes, scale);
        case Format::webp:
        case Format::gif: {
            auto animated = AnimatedImage::decode(bytes, scale);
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

std::optional<AnimatedImage> AnimatedImage::decode(std::span<const std::uint8_t> bytes, double scale) {
    switch (sniff(bytes)) {
        case Format::webp:
            return internal::decodeWebp(bytes, scale);
        case Format::gif:
            return internal::decodeGif(bytes, scale);
        case Format::png:
        case Format::jpeg: {
            auto still = Image::decode(bytes, scale);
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
