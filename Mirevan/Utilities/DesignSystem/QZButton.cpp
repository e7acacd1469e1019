#include <Mirevan/Utilities/DesignSystem/QZButton.h>

#include <Mirevan/Utilities/DesignSystem/QZFont.h>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

QZButton::QZButton(gfx::Rect frame) : UIButton(frame) {
    setBackgroundColor(gfx::Color::white());
    setTitleColor(gfx::Color::black(), ui::UIControlState::normal);
    if (auto font = QZFont::fontWithType(6, 16)) titleLabel()->setFont(*font);
    contentEdgeInsets = {0, 24, 0, 24};
}

void QZButton::layoutSubviews() {
    UIButton::layoutSubviews();
    layer().setCornerRadius(frame().height() * 0.5);
}

}  // namespace mirevan
