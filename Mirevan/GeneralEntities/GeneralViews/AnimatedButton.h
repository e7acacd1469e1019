#pragma once

#include <Media/LottieAnimationView.h>
#include <UI/Kit/UIControls.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace mirevan {

// An icon button that plays a short vector animation once and then settles on a still image. Only
// one of its two stacked views shows at a time; a newer play takes over from an older one.
class AnimatedButton : public platform::ui::UIControl {
public:
    explicit AnimatedButton(platform::gfx::Rect frame = {});

    const std::shared_ptr<platform::media::LottieAnimationView>& animationView();
    const std::shared_ptr<platform::ui::UIImageView>& imageView();

    // Plays the animation of the main bundle named `name`, then shows `finalImage`. Without such an
    // animation the image shows at once.
    void play(std::string_view animationName, std::optional<platform::ui::UIImage> finalImage);

    // The still image dims while highlighted; the animation does not.
    void setHighlighted(bool highlighted) override;
    // The still image's size; 44 × 44 without one.
    platform::gfx::Size intrinsicContentSize() const override;

    // A button with a hint (even an empty one) is an accessibility element.
    const std::optional<std::string>& accessibilityHint() const { return accessibilityHint_; }
    void setAccessibilityHint(std::optional<std::string> hint);
    bool isAccessibilityElement() const { return accessibilityElement_; }

private:
    std::shared_ptr<platform::media::LottieAnimationView> animationView_;
    std::shared_ptr<platform::ui::UIImageView> imageView_;
    // The most recent play; an older play's end finds another one here and changes nothing.
    std::uint64_t activeAnimationId_ = 0;
    std::optional<std::string> accessibilityHint_;
    bool accessibilityElement_ = false;
};

}  // namespace mirevan
