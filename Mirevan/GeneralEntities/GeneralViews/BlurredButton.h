#pragma once

#include <MirevanUIKit/BlurView.h>

#include <UI/Kit/UIControls.h>

#include <memory>

namespace mirevan {

// A button drawn over a blur: the blur fills it behind the image and title, the title and tint are
// white over a dark style and black over a light one, and it answers touches itself (never its
// subviews) within its bounds widened or narrowed by `hitTestInsets`.
class BlurredButton : public platform::ui::UIButton {
public:
    BlurredButton(BlurStyle style, platform::gfx::Rect frame);

    // Applied to the bounds for touch tests; negative values enlarge the touch area.
    platform::gfx::EdgeInsets hitTestInsets;
    // A corner radius of half the height on every layout pass.
    bool roundCorners = false;

    const std::shared_ptr<BlurView>& blurView() const { return blurView_; }

    void layoutSubviews() override;
    bool pointInside(platform::gfx::Point point, const platform::ui::UIEvent* event) const override;
    platform::ui::UIView* hitTest(platform::gfx::Point point, const platform::ui::UIEvent* event) override;

private:
    std::shared_ptr<BlurView> blurView_;
};

}  // namespace mirevan
