#pragma once

#include <Mirevan/GeneralEntities/GeneralViews/BlurredButton.h>
#include <Mirevan/GeneralEntities/GeneralViews/GeneratedImagesProvider.h>

namespace mirevan {

// The close button of popups, sheets and screens: a 34-point rounded square (radius 14, not a circle)
// over a blur with a cross, grey over the light style and white otherwise; touches up to 5 points
// outside still hit it. Callers add the tap handler and place it by constraints.
class BlurredCloseButton : public BlurredButton {
public:
    explicit BlurredCloseButton(BlurStyle style);

    const BlurStyle& style() const { return style_; }

private:
    void setupAppearance();

    GeneratedImagesProvider& imagesProvider_;
    BlurStyle style_;
};

}  // namespace mirevan
