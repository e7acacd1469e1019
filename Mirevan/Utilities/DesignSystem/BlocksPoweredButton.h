#pragma once

#include <UI/Kit/UIControls.h>

#include <functional>

// Views that report through closures instead of targets and delegates.
namespace mirevan::BlocksPoweredViews {

// A plain button that tells its owner after every write of its highlighted state (also an unchanged
// one), so the owner can restyle it while it is pressed.
class Button : public platform::ui::UIButton {
public:
    using UIButton::UIButton;
    std::function<void(platform::ui::UIButton&)> onHighlightedDidChange;

    void setHighlighted(bool highlighted) override {
        UIButton::setHighlighted(highlighted);
        if (onHighlightedDidChange) onHighlightedDidChange(*this);
    }
};

}  // namespace mirevan::BlocksPoweredViews
