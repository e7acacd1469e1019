#pragma once

#include <UI/Kit/UIView.h>

namespace mirevan {

// A plain container that, with `shouldPassGestures` on, lets a touch on its empty area through to
// the views behind it; touches on its subviews arrive as usual.
class TouchTransparentContainerView : public platform::ui::UIView {
public:
    using UIView::UIView;
    bool shouldPassGestures = false;

    platform::ui::UIView* hitTest(platform::gfx::Point point, const platform::ui::UIEvent* event) override {
        auto* hit = UIView::hitTest(point, event);
        return shouldPassGestures && hit == this ? nullptr : hit;
    }
};

}  // namespace mirevan
