#pragma once

#include <Graphics/Image.h>

namespace platform::gfx::internal {

// Each decoder answers nothing for unreadable bytes and throws ImageDecodeError past the limits.
std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, double scale,
                               const ImageDecodeLimits& limits);
std::optional<Image> decodeJpeg(std::span<const std::uint8_t> bytes, double scale,
                                const ImageDecodeLimits& limits);
std::optional<AnimatedImage> decodeWebp(std::span<const std::uint8_t> bytes, double scale,
                                        const ImageDecodeLimits& limits);
std::optional<AnimatedImage> decodeGif(std::span<const std::uint8_t> bytes, double scale,
                                       const ImageDecodeLimits& limits);
std::vector<std::uint8_t> encodePng(const Image& image);
std::vector<std::uint8_t> encodeJpeg(const Image& image, double quality);

// Throws ImageDecodeError when a canvas of this size, or `frames` of them, pass the limits.
void checkCanvas(std::int64_t width, std::int64_t height, std::int64_t frames,
                 const ImageDecodeLimits& limits);

// Straight RGBA rows (4 bytes a pixel, tightly packed) into an image.
Image imageFromRgba(const std::uint8_t* rgba, int width, int height, double scale);

}  // namespace platform::gfx::internal
