#include <Mirevan/Utilities/DesignSystem/RoundedRectView.h>

namespace mirevan {

RoundedRectView::RoundedRectView(platform::gfx::Rect frame, platform::ui::CACornerMask corners,
                                 double cornerRadius)
    : UIView(frame) {
    layer().setMasksToBounds(true);
    layer().setCornerRadius(cornerRadius);
    layer().setMaskedCorners(corners);
}

}  // namespace mirevan
