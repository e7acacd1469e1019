#include <ImagesKit/AnimatedImageView.h>

#include <ImagesKit/AnimatedImageFactory.h>

#include <Runtime/Guard.h>

namespace mirevan {

AnimatedImageView::AnimatedImageView(platform::gfx::Rect frame) : BridgeContainerView(frame) {}

void AnimatedImageView::setState(AnimationState state) {
    state_ = state;
    applyState();
}

void AnimatedImageView::applyState() {
    auto& player = content();
    switch (state_) {
        case AnimationState::playing:
            player.startPlaying();
            break;
        case AnimationState::pause:
            player.pausePlaying();
            break;
        case AnimationState::stop:
            player.stopPlaying();
            break;
    }
}

void AnimatedImageView::setImageSource(std::optional<Resource> source) {
    if (source == imageSource_) return;
    imageSource_ = std::move(source);
    const std::uint64_t load = ++currentLoad_;
    if (!imageSource_) {
        content().setAnimatedImage(std::nullopt);
        applyState();
        return;
    }
    auto done =
        platform::guard(std::weak_ptr<UIView>(weak_from_this()),
                        [load](UIView& view, std::optional<platform::gfx::AnimatedImage> image) {
                            static_cast<AnimatedImageView&>(view).imageDidLoad(load, std::move(image));
                        });
    AnimatedImageFactory::makeImage(
        *imageSource_,
        [done](std::optional<platform::gfx::AnimatedImage> image) mutable { done(std::move(image)); });
}

void AnimatedImageView::imageDidLoad(std::uint64_t load, std::optional<platform::gfx::AnimatedImage> image) {
    if (load != currentLoad_) return;  // a later source was set meanwhile
    content().setAnimatedImage(std::move(image));
    applyState();
}

void AnimatedImageView::setContentMode(platform::ui::UIViewContentMode mode) {
    UIView::setContentMode(mode);
    content().setContentMode(mode);
}

}  // namespace mirevan
