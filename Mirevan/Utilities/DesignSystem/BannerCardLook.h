#pragma once

#include <MirevanUIKit/HapticEvent.h>

namespace platform::ui {
class UIView;
}

namespace mirevan {

// The common look of an in-app banner card: white, corners rounded by 16, a soft shadow that shows
// (the layer does not clip).
void applyCardShadowStyle(platform::ui::UIView& banner);
// One required constraint: the banner is as wide as the smaller of 340 and the screen less 8 on
// each side. The first form reads the main screen's width now (none without a screen: no constraint).
void constrainToCardWidth(platform::ui::UIView& banner);
void constrainToCardWidth(platform::ui::UIView& banner, double screenWidth);

// The app's haptic presets, separate values so that each can change alone.
namespace HapticPresets {
const HapticEvent& warningFeedback();
const HapticEvent& successFeedback();
const HapticEvent& lightImpact();
const HapticEvent& musicToggleImpact();
}  // namespace HapticPresets

}  // namespace mirevan
