#pragma once

#include <UI/Kit/UIView.h>

#include <memory>

namespace platform::ui {
class CAGradientLayer;
}

namespace mirevan {

// The loading placeholder: a pale surface with a glint band sliding across it, again and again.
class ShimmerView : public platform::ui::UIView {
public:
    static constexpr const char* kShimmerAnimationKey = "ShimmerView_shimmer";

    explicit ShimmerView(platform::gfx::Rect frame = {});
    ~ShimmerView() override;

    const std::shared_ptr<platform::ui::CAGradientLayer>& gradientLayer() const { return gradientLayer_; }
    double glintWidth = 24;
    platform::gfx::Color mainColor = platform::gfx::Color::hex(0xF8F8F8);
    platform::gfx::Color glintColor = platform::gfx::Color::hex(0xFDFDFD);
    double slideDuration = 0.8;
    // The owner has started it.
    bool isAnimating = false;

    void start();
    void stop();
    // Makes the band's layer once, on top of the view's own.
    void setupGradientLayer();
    // Adds the slide; nothing without the band's layer or on a view 4 points wide or less.
    void startAnimating();
    void layoutSubviews() override;

private:
    std::shared_ptr<platform::ui::CAGradientLayer> gradientLayer_;
};

}  // namespace mirevan
