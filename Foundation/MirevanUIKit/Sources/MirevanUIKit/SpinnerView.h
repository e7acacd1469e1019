#pragma once

#include <MirevanUIKit/Spinner.h>

#include <UI/Kit/CAShapeLayer.h>
#include <UI/Kit/UIView.h>

#include <optional>

namespace mirevan {

// The object layer's activity indicator: a faint full ring under a quarter arc that turns twice a
// second while cycling. It restarts its turn when it comes back into a window.
class SpinnerView : public platform::ui::UIView {
public:
    static constexpr const char* kRotationAnimationKey = "rotationAnimation";
    static constexpr double kTurnDuration = 0.5;

    // The ring is `backingColor`, or `color` at 10 % without one.
    explicit SpinnerView(platform::gfx::Color color,
                         std::optional<platform::gfx::Color> backingColor = std::nullopt);
    explicit SpinnerView(Spinner::Style style);

    void startAnimating();
    void stopAnimating();
    bool isCycling() const { return isCycling_; }

    // The ring's thickness for the shorter side of the bounds.
    static double lineWidth(double side);

    const std::shared_ptr<platform::ui::CAShapeLayer>& spinnerArcLayer() const { return spinnerArcLayer_; }
    const std::shared_ptr<platform::ui::CAShapeLayer>& backingArcLayer() const { return backingArcLayer_; }

    void layoutSubviews() override;
    void didMoveToWindow() override;

private:
    void configure(platform::ui::CAShapeLayer& layer) const;
    void addRotation();
    std::shared_ptr<platform::ui::CAShapeLayer> spinnerArcLayer_ = platform::ui::CAShapeLayer::layer();
    std::shared_ptr<platform::ui::CAShapeLayer> backingArcLayer_ = platform::ui::CAShapeLayer::layer();
    bool isCycling_ = false;
};

}  // namespace mirevan
