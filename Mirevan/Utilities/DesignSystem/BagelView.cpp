#include <Mirevan/Utilities/DesignSystem/BagelView.h>

namespace mirevan {

BagelView::BagelView(platform::gfx::Rect frame) : UIView(std::make_shared<BagelLayer>(), frame) {}

}  // namespace mirevan
