#pragma once

#include <MirevanUIKit/BlurStyle.h>

#include <Core/NotificationCenter.h>
#include <UI/Kit/CAGradientLayer.h>
#include <UI/Kit/UIScrollView.h>
#include <UI/Kit/UIViewPropertyAnimator.h>

#include <memory>
#include <optional>

namespace mirevan {

// An effect view that shows only a fraction of its effect: a paused animator holds the blur
// part-way from none to the full effect.
class CustomIntensityVisualEffectView final : public platform::ui::UIVisualEffectView {
public:
    CustomIntensityVisualEffectView() : UIVisualEffectView(std::nullopt) {}
    ~CustomIntensityVisualEffectView() override;

    const std::optional<Style>& customizedEffect() const { return customizedEffect_; }
    void setCustomizedEffect(std::optional<Style> effect);
    double intensity() const { return intensity_; }
    void setIntensity(double intensity);
    // The effect asked for (what is drawn is a share of it).
    void setEffect(std::optional<Style> effect) override;
    const std::shared_ptr<platform::ui::UIViewPropertyAnimator>& animator() const { return animator_; }

private:
    void reapply();
    std::optional<Style> customizedEffect_;
    double intensity_ = 1;
    std::shared_ptr<platform::ui::UIViewPropertyAnimator> animator_;
};

// A view showing a blur style at an intensity (1 or more is full strength). It follows the Reduce
// Transparency setting while it lives, and shows only `opaqueColor` while one is set.
class BlurView : public platform::ui::UIView {
public:
    explicit BlurView(platform::gfx::Rect frame = {}, BlurStyle style = BlurStyle::defaultStyle(),
                      double intensity = 1);

    const std::optional<platform::gfx::Color>& opaqueColor() const { return opaqueColor_; }
    void setOpaqueColor(std::optional<platform::gfx::Color> color);
    const BlurStyle& style() const { return style_; }
    void setStyle(BlurStyle style);
    double intensity() const { return intensity_; }

    // The effect view filling the bounds (a partial one below full intensity), made on first use.
    const std::shared_ptr<platform::ui::UIVisualEffectView>& blurView();
    // The layer of the gradient fallback, made on first use.
    const std::shared_ptr<platform::ui::CAGradientLayer>& gradient();

    void layoutSubviews() override;

protected:
    // Applies the opaque colour, the style and the accessibility setting.
    virtual void updateAppearance();

private:
    std::optional<platform::gfx::Color> opaqueColor_;
    BlurStyle style_;
    double intensity_;
    std::shared_ptr<platform::ui::UIVisualEffectView> blurView_;
    std::shared_ptr<platform::ui::CAGradientLayer> gradient_;
    platform::NotificationObservation reduceTransparencyObservation_;
};

}  // namespace mirevan
