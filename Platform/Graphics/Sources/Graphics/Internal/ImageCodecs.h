#pragma once

#include <Graphics/Image.h>

namespace platform::gfx::internal {

std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, double scale);
std::optional<Image> decodeJpeg(std::span<const std::uint8_t> bytes, double scale);
std::optional<AnimatedImage> decodeWebp(std::span<const std::uint8_t> bytes, double scale);
std::optional<AnimatedImage> decodeGif(std::span<const std::uint8_t> bytes, double scale);
std::vector<std::uint8_t> encodePng(const Image& image);

// Straight RGBA rows (4 bytes a pixel, tightly packed) into an image.
Image imageFromRgba(const std::uint8_t* rgba, int width, int height, double scale);

}  // namespace platform::gfx::internal
