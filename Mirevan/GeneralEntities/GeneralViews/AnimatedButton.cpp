#include <Mirevan/GeneralEntities/GeneralViews/AnimatedButton.h>

#include <Runtime/Guard.h>
#include <UI/Kit/Layout/ConstraintMaker.h>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;
namespace media = platform::media;

AnimatedButton::AnimatedButton(gfx::Rect frame) : UIControl(frame) {
    setBackgroundColor(gfx::Color::clear());
    imageView()->setContentMode(ui::UIViewContentMode::center);
    addSubview(imageView());
    animationView()->loopMode = media::LottieLoopMode::playOnce;
    animationView()->animationSpeed = 1;
    animationView()->setHidden(true);
    addSubview(animationView());
    for (const auto& view :
         {std::shared_ptr<ui::UIView>(imageView()), std::shared_ptr<ui::UIView>(animationView())})
        ui::makeConstraints(*view, [](ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
}

const std::shared_ptr<media::LottieAnimationView>& AnimatedButton::animationView() {
    if (!animationView_) animationView_ = std::make_shared<media::LottieAnimationView>();
    return animationView_;
}

const std::shared_ptr<ui::UIImageView>& AnimatedButton::imageView() {
    if (!imageView_) imageView_ = std::make_shared<ui::UIImageView>();
    return imageView_;
}

void AnimatedButton::play(std::string_view animationName, std::optional<ui::UIImage> finalImage) {
    auto animation = media::LottieAnimation::named(animationName);
    if (!animation) {
        imageView()->setImage(std::move(finalImage));
        invalidateIntrinsicContentSize();
        return;
    }
    const auto id = ++activeAnimationId_;
    imageView()->setHidden(true);
    animationView()->setHidden(false);
    animationView()->stop();
    animationView()->setAnimation(std::move(animation));
    animationView()->play(
        platform::guard(weak_from_this(), [id, finalImage = std::move(finalImage)](ui::UIView& view, bool) {
            auto& self = static_cast<AnimatedButton&>(view);
            if (self.activeAnimationId_ != id) return;
            self.imageView()->setImage(finalImage);
            self.imageView()->setHidden(false);
            self.animationView()->setHidden(true);
            self.invalidateIntrinsicContentSize();
        }));
}

void AnimatedButton::setHighlighted(bool highlighted) {
    UIControl::setHighlighted(highlighted);
    imageView()->setAlpha(highlighted ? 0.5 : 1);
}

gfx::Size AnimatedButton::intrinsicContentSize() const {
    if (imageView_)
        if (auto image = imageView_->image()) return image->size();
    return {44, 44};
}

void AnimatedButton::setAccessibilityHint(std::optional<std::string> hint) {
    accessibilityHint_ = std::move(hint);
    accessibilityElement_ = accessibilityHint_.has_value();
}

}  // namespace mirevan
