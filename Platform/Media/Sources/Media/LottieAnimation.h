#pragma once

#include <Core/Bundle.h>
#include <Graphics/Image.h>
#include <Graphics/Size.h>
#include <Runtime/Error.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::media {

// A Lottie file that cannot be shown: not JSON, not an animation, or out of the bounds we draw.
class LottieError : public Error {
public:
    using Error::Error;
};

// A vector animation in the Lottie JSON format, drawn by rlottie: its canvas size, frame range and
// rate, and any frame drawn into an image. Input is checked before rlottie sees it, so a malformed
// or hostile file is a `LottieError`, never a crash.
class LottieAnimation {
public:
    // Limits of what we take: larger files, canvases or frame counts are refused.
    static constexpr std::size_t kMaxBytes = 8 * 1024 * 1024;
    static constexpr int kMaxNesting = 64;
    static constexpr double kMaxCanvas = 8192;
    static constexpr double kMaxFrames = 100000;

    // Throw `LottieError` naming what is wrong.
    static std::shared_ptr<LottieAnimation> fromData(std::span<const std::uint8_t> json);
    static std::shared_ptr<LottieAnimation> fromData(std::string_view json);
    static std::shared_ptr<LottieAnimation> load(const std::filesystem::path& file);

    // "<name>.json" in `bundle`'s resources (under `subdirectory` if given), else in the folders of
    // `searchFolders()`; none when missing or not a valid animation (reported as a diagnostic).
    static std::shared_ptr<LottieAnimation> named(std::string_view name,
                                                  const Bundle& bundle = Bundle::main(),
                                                  std::string_view subdirectory = {});
    // Where `named` looks after the bundle; none unless a program adds some.
    static std::vector<std::filesystem::path>& searchFolders();

    ~LottieAnimation();
    LottieAnimation(const LottieAnimation&) = delete;
    LottieAnimation& operator=(const LottieAnimation&) = delete;

    // The canvas in points.
    gfx::Size size() const { return size_; }
    double frameRate() const { return frameRate_; }
    double startFrame() const { return startFrame_; }
    double endFrame() const { return endFrame_; }
    // Seconds from the first frame to the end.
    double duration() const { return (endFrame_ - startFrame_) / frameRate_; }
    // The frame at a progress from 0 (start) to 1 (end), clamped.
    double frameAtProgress(double progress) const;

    // Frame `frame` (clamped to the range) scaled to fill `pixelWidth` × `pixelHeight` pixels, at
    // `scale` pixels per point.
    gfx::Image render(double frame, int pixelWidth, int pixelHeight, double scale = 1) const;
    // The same for a size in points at a scale.
    gfx::Image render(double frame, gfx::Size size, double scale) const;

private:
    struct Player;
    LottieAnimation() = default;
    std::unique_ptr<Player> player_;
    gfx::Size size_;
    double frameRate_ = 30, startFrame_ = 0, endFrame_ = 0;
};

}  // namespace platform::media
