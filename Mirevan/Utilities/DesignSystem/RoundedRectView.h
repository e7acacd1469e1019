#pragma once

#include <UI/Kit/CALayer.h>
#include <UI/Kit/UIView.h>

namespace mirevan {

// A view rounded by one radius on a chosen set of corners (only the top ones of a sheet, say); it
// clips its content to that shape.
class RoundedRectView : public platform::ui::UIView {
public:
    RoundedRectView(platform::gfx::Rect frame, platform::ui::CACornerMask corners, double cornerRadius);
};

}  // namespace mirevan
