#pragma once

#include <Graphics/Color.h>
#include <Graphics/Size.h>

#include <Runtime/Error.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::gfx {

enum class ImageInterpolation { none, low, medium, high };

// How far decoding of bytes from elsewhere (a server, a file dropped in) may go. The limits are
// checked from the headers, before the pixels are allocated.
struct ImageDecodeLimits {
    // Canvases with more pixels are refused (64 MP: a camera's full-size photo fits).
    std::int64_t maxPixels = 64LL * 1000 * 1000;
    // Animations whose decoded frames would take more bytes together are refused.
    std::int64_t maxAnimationBytes = 256LL * 1024 * 1024;
};

// Bytes refused by the decode limits (not thrown for bytes that are merely unreadable).
class ImageDecodeError : public Error {
public:
    enum class Reason { tooManyPixels, overAnimationBudget };
    ImageDecodeError(Reason reason, std::string message) : Error(std::move(message)), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

// How a stored bitmap is turned for display (the eight EXIF orientations).
enum class ImageOrientation { up, down, left, right, upMirrored, downMirrored, leftMirrored, rightMirrored };

// The orientation that a JPEG's EXIF block gives; up for other bytes or without one.
ImageOrientation exifOrientation(std::span<const std::uint8_t> bytes);

// A bitmap of premultiplied 32-bit pixels (0xAARRGGBB in native order) with a display scale: its size
// in points is its pixel size divided by the scale. Copies share pixels until one is written.
class Image {
public:
    Image() = default;
    Image(int pixelWidth, int pixelHeight, double scale = 1);  // transparent

    // PNG, JPEG, WebP or GIF (the first frame); nothing when the bytes are none of them, corrupt or
    // over the limits. The bitmap is as stored: a JPEG's EXIF orientation is not applied.
    static std::optional<Image> decode(std::span<const std::uint8_t> bytes, double scale = 1,
                                       const ImageDecodeLimits& limits = {});
    // The same, but bytes over the limits throw ImageDecodeError.
    static std::optional<Image> decodeChecked(std::span<const std::uint8_t> bytes, double scale = 1,
                                              const ImageDecodeLimits& limits = {});
    static std::optional<Image> load(const std::filesystem::path& file, double scale = 1);

    bool isNull() const { return width_ == 0 || height_ == 0; }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    double scale() const { return scale_; }
    Size size() const { return {width_ / scale_, height_ / scale_}; }
    int stride() const { return width_ * 4; }
    // Changes whenever the pixels may have been written; copies sharing pixels share it.
    std::uint64_t version() const { return version_; }

    // Straight (unpremultiplied) colour of a pixel.
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
    void fill(Color c);

    const std::uint32_t* data() const { return pixels_ ? pixels_->data() : nullptr; }
    std::uint32_t* mutableData();

    std::vector<std::uint8_t> pngData() const;
    bool writePNG(const std::filesystem::path& file) const;
    // Baseline JPEG at a quality from 0 to 1; transparent pixels come out over black. Empty for a
    // null image.
    std::vector<std::uint8_t> jpegData(double quality = 0.9) const;

    // Resampled to a pixel size.
    Image scaled(int pixelWidth, int pixelHeight,
                 ImageInterpolation interpolation = ImageInterpolation::high) const;
    // The image's coverage filled with one colour (template rendering).
    Image templated(Color color) const;
    // Gaussian blur with a standard deviation of `radius` points.
    Image blurred(double radius) const;

private:
    int width_ = 0;
    int height_ = 0;
    double scale_ = 1;
    std::shared_ptr<std::vector<std::uint32_t>> pixels_;
    std::uint64_t version_ = 0;
};

// The frames of an animated GIF or WebP (a still image gives one frame).
struct AnimatedImage {
    struct Frame {
        Image image;
        double duration = 0;  // seconds
    };
    std::vector<Frame> frames;
    int loopCount = 0;  // 0: forever

    static std::optional<AnimatedImage> decode(std::span<const std::uint8_t> bytes, double scale = 1,
                                               const ImageDecodeLimits& limits = {});
    // The same, but bytes over the limits throw ImageDecodeError.
    static std::optional<AnimatedImage> decodeChecked(std::span<const std::uint8_t> bytes, double scale = 1,
                                                      const ImageDecodeLimits& limits = {});
    double totalDuration() const;
};

}  // namespace platform::gfx
