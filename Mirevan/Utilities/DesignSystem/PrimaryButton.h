#pragma once

#include <Mirevan/Utilities/DesignSystem/Typography.h>
#include <MirevanUIKit/HapticEvent.h>

#include <UI/Kit/UIControls.h>

#include <map>
#include <memory>

namespace platform::ui {
class CAGradientLayer;
}

namespace mirevan {
class SpinnerView;
}

namespace mirevan::DesignSystem::Components {

// The main call-to-action of screens built in code: a vertical two-colour gradient per control
// state, an optional soft shadow, corners rounded by its height, and a loading state in which the
// title fades out, a spinner turns in its place and the button shrinks to a 54-point square.
class PrimaryButton : public platform::ui::UIButton {
public:
    struct GradientPair {
        platform::gfx::Color top;
        platform::gfx::Color bottom;
    };

    explicit PrimaryButton(platform::gfx::Rect frame = {});
    ~PrimaryButton() override;

    // The standard white button playing `haptic` on touch down.
    static std::shared_ptr<PrimaryButton> makeDefault(HapticEvent haptic);

    // Only its font and colour are applied.
    Typography::TextStyle titleTextStyle;
    // By control state; callers that change it call `updateGradient()`.
    std::map<platform::ui::UIControlState, GradientPair> gradientColors;

    bool isShadowVisible() const { return isShadowVisible_; }
    void setShadowVisible(bool visible);
    bool loadingAnimationActive() const { return loadingAnimationActive_; }
    void setLoading(bool loading);
    // The gradient of the current state, else of the normal state, else plain white.
    void updateGradient();

    const std::shared_ptr<SpinnerView>& spinnerView();
    platform::ui::CAGradientLayer& gradientLayer() const { return *gradient_; }

    void setEnabled(bool enabled) override;
    void setHighlighted(bool highlighted) override;
    void layoutSubviews() override;
    platform::gfx::Size intrinsicContentSize() const override;

private:
    void applyGradient();

    std::shared_ptr<platform::ui::CAGradientLayer> gradient_;
    std::shared_ptr<SpinnerView> spinnerView_;
    bool isShadowVisible_ = false;
    bool loadingAnimationActive_ = false;
};

}  // namespace mirevan::DesignSystem::Components
