#pragma once

#include <Media/QueuePlayer.h>

#include <UI/Kit/CALayer.h>

#include <cstdint>
#include <memory>

namespace platform::media {

// How the picture fills the layer's bounds.
enum class VideoGravity {
    resize,            // stretched to the bounds
    resizeAspect,      // whole, aspect kept, centred
    resizeAspectFill,  // covering the bounds, aspect kept, centred (the overflow is drawn unless clipped)
};

// A layer that draws its player's current picture; it draws nothing (its sublayers and what lies
// below show through) while the player has no picture. Main thread.
class PlayerLayer : public ui::CALayer {
public:
    static std::shared_ptr<PlayerLayer> make(std::shared_ptr<QueuePlayer> player = nullptr);
    PlayerLayer() = default;
    ~PlayerLayer() override;

    const std::shared_ptr<QueuePlayer>& player() const { return player_; }
    void setPlayer(std::shared_ptr<QueuePlayer> player);
    VideoGravity videoGravity() const { return gravity_; }
    void setVideoGravity(VideoGravity gravity);
    // Whether a picture is drawn.
    bool isReadyForDisplay() const { return contents().has_value(); }

private:
    void showCurrentImage();

    std::shared_ptr<QueuePlayer> player_;
    std::uint64_t observer_ = 0;
    VideoGravity gravity_ = VideoGravity::resizeAspect;
};

}  // namespace platform::media
