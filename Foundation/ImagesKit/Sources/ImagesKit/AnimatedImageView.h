#pragma once

#include <ImagesKit/AnimatedImagePlayerView.h>
#include <ImagesKit/AnimationState.h>
#include <ImagesKit/BridgeContainerView.h>

#include <CommonTypes/Resource.h>

#include <cstdint>
#include <optional>

namespace mirevan {

// An animated WebP or GIF from a path, a bundle or bytes, played per `state`. A new source decodes off
// the main thread; only the load of the source set last may show its image, so a slow load of an
// earlier source never replaces a newer one. The state reaches the player whenever it is set and
// whenever an image arrives.
class AnimatedImageView : public BridgeContainerView<AnimatedImagePlayerView> {
public:
    explicit AnimatedImageView(platform::gfx::Rect frame = {});

    AnimationState state() const { return state_; }
    void setState(AnimationState state);

    const std::optional<Resource>& imageSource() const { return imageSource_; }
    void setImageSource(std::optional<Resource> source);

    platform::ui::UIViewContentMode contentMode() const { return UIView::contentMode(); }
    void setContentMode(platform::ui::UIViewContentMode mode);

private:
    void applyState();
    void imageDidLoad(std::uint64_t load, std::optional<platform::gfx::AnimatedImage> image);

    AnimationState state_ = AnimationState::stop;
    std::optional<Resource> imageSource_;
    std::uint64_t currentLoad_ = 0;
};

}  // namespace mirevan
