#include <Graphics/Image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace platform::gfx {

namespace {

// Box sizes whose three passes approximate a Gaussian of standard deviation `sigma`.
std::array<int, 3> boxesForGauss(double sigma) {
    double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    int upper = lower + 2;
    double m = std::round((12 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9) / (-4.0 * lower - 4));
    std::array<int, 3> sizes{};
    for (int i = 0; i < 3; ++i) sizes[std::size_t(i)] = i < m ? lower : upper;
    return sizes;
}

// One box pass over each channel of premultiplied pixels, edges clamped. Sums are whole numbers, and
// each mean is rounded half up by a fixed-point reciprocal that is exact for these sums.
void boxPass(const std::uint32_t* src, std::uint32_t* dst, int w, int h, int radius, bool horizontal) {
    int lines = horizontal ? h : w, length = horizontal ? w : h;
    std::ptrdiff_t step = horizontal ? 1 : w;
    const std::uint64_t d = std::uint64_t(2 * radius + 1);
    // round(sum / d) = floor((2 sum + d) / 2d); with m = ceil(2^40 / 2d) the product below is exact
    // while 2d stays under 2^19, far beyond any blur radius.
    const std::uint64_t m = ((std::uint64_t(1) << 40) + 2 * d - 1) / (2 * d);
    auto mean = [&](std::uint32_t sum) { return std::uint32_t(((2 * sum + d) * m) >> 40); };
    for (int line = 0; line < lines; ++line) {
        const std::uint32_t* in = src + (horizontal ? std::ptrdiff_t(line) * w : line);
        std::uint32_t* out = dst + (horizontal ? std::ptrdiff_t(line) * w : line);
        auto at = [&](int i) { return in[std::ptrdiff_t(std::clamp(i, 0, length - 1)) * step]; };
        std::uint32_t sum[4] = {0, 0, 0, 0};
        for (int i = -radius; i <= radius; ++i)
            for (int c = 0; c < 4; ++c) sum[c] += (at(i) >> (c * 8)) & 0xff;
        for (int i = 0; i < length; ++i) {
            std::uint32_t p = 0;
            for (int c = 0; c < 4; ++c) p |= mean(sum[c]) << (c * 8);
            out[std::ptrdiff_t(i) * step] = p;
            std::uint32_t leaving = at(i - radius), entering = at(i + radius + 1);
            for (int c = 0; c < 4; ++c)
                sum[c] = sum[c] + ((entering >> (c * 8)) & 0xff) - ((leaving >> (c * 8)) & 0xff);
        }
    }
}

}  // namespace

Image Image::blurred(double radius) const {
    double sigma = radius * scale_;
    if (isNull() || sigma < 0.5) return *this;
    Image out = *this;
    std::vector<std::uint32_t> scratch(std::size_t(width_) * std::size_t(height_));
    std::uint32_t* pixels = out.mutableData();
    for (int box : boxesForGauss(sigma)) {
        int r = (box - 1) / 2;
        boxPass(pixels, scratch.data(), width_, height_, r, true);
        boxPass(scratch.data(), pixels, width_, height_, r, false);
    }
    return out;
}

}  // namespace platform::gfx
