#pragma once

#include <UI/Kit/UIControls.h>

namespace mirevan {

// The older screens' white pill button: black bold title, 24 points of padding at the sides, and a
// corner radius of half its height whatever the height.
class QZButton : public platform::ui::UIButton {
public:
    explicit QZButton(platform::gfx::Rect frame = {});
    void layoutSubviews() override;
};

}  // namespace mirevan
