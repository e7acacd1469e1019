#include <ImagesKit/AnimatedImagePlayerView.h>

namespace mirevan {

using platform::ui::UIImage;

void AnimatedImagePlayerView::setAnimatedImage(std::optional<platform::gfx::AnimatedImage> image) {
    stopAnimating();
    animationImages.clear();
    animated_ = std::move(image);
    if (!animated_ || animated_->frames.empty()) {
        setImage(std::nullopt);
        return;
    }
    setImage(UIImage(animated_->frames.front().image));
    for (const auto& frame : animated_->frames) animationImages.push_back(UIImage(frame.image));
    animationDuration = animated_->totalDuration();
    animationRepeatCount = animated_->loopCount;
}

void AnimatedImagePlayerView::startPlaying() {
    if (hasPlayer() && !isAnimating()) startAnimating();
}

void AnimatedImagePlayerView::pausePlaying() {
    if (hasPlayer()) stopAnimating();
}

void AnimatedImagePlayerView::stopPlaying() {
    if (hasPlayer()) stopAnimating();
}

}  // namespace mirevan
