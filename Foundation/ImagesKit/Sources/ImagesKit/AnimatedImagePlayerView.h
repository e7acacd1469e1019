#pragma once

#include <Graphics/Image.h>
#include <UI/Kit/UIControls.h>

#include <optional>

namespace mirevan {

// An image view that shows an animated image's first frame and plays its frames when asked; still
// images have no player.
class AnimatedImagePlayerView : public platform::ui::UIImageView {
public:
    AnimatedImagePlayerView() = default;

    void setAnimatedImage(std::optional<platform::gfx::AnimatedImage> image);
    const std::optional<platform::gfx::AnimatedImage>& animatedImage() const { return animated_; }

    bool hasPlayer() const { return animated_ && animated_->frames.size() > 1; }
    void startPlaying();
    // Holds still; the first frame shows.
    void pausePlaying();
    void stopPlaying();

private:
    std::optional<platform::gfx::AnimatedImage> animated_;
};

}  // namespace mirevan
