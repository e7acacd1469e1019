#include <Mirevan/Utilities/DesignSystem/UnderlineButton.h>

#include <Mirevan/Utilities/DesignSystem/QZFont.h>

#include <Graphics/Painter.h>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

UnderlineButton::UnderlineButton() : UIButton(gfx::Rect{}) {}

void UnderlineButton::setLineWidth(double width) {
    lineWidth_ = width;
    setNeedsDisplay();
}

void UnderlineButton::setLineLedge(double ledge) {
    lineLedge_ = ledge;
    invalidateIntrinsicContentSize();
}

void UnderlineButton::setAlwaysUnderlined(bool always) {
    alwaysUnderlined_ = always;
    setNeedsDisplay();
}

void UnderlineButton::setUnderlinedTitle(const std::string& text) {
    underlinedTitle_ = text;
    ui::Attributes faded, full;
    if (auto font = QZFont::fontWithType(6, 14)) {
        faded[ui::NSAttributedStringKey::font] = *font;
        full[ui::NSAttributedStringKey::font] = *font;
    }
    const auto tint = tintColor();
    faded[ui::NSAttributedStringKey::foregroundColor] = tint.opacity(0.4);
    full[ui::NSAttributedStringKey::foregroundColor] = tint;
    setAttributedTitle(ui::NSAttributedString(text, faded), ui::UIControlState::normal);
    const ui::NSAttributedString fullTitle(text, full);
    setAttributedTitle(fullTitle, ui::UIControlState::selected);
    setAttributedTitle(fullTitle, ui::UIControlState::highlighted);
}

gfx::Size UnderlineButton::intrinsicContentSize() const {
    auto size = UIButton::intrinsicContentSize();
    size.width += 2 * lineLedge_;
    return size;
}

void UnderlineButton::tintColorDidChange() {
    UIButton::tintColorDidChange();
    if (!underlinedTitle_) return;
    setUnderlinedTitle(*underlinedTitle_);
    setNeedsDisplay();
}

void UnderlineButton::stateDidChange() {
    UIButton::stateDidChange();
    setNeedsDisplay();  // the line follows the selection
}

void UnderlineButton::draw(gfx::Painter& painter, gfx::Rect rect) {
    UIButton::draw(painter, rect);
    if (!isSelected() && !alwaysUnderlined_) return;
    const auto b = bounds();
    gfx::Path line;
    line.moveTo({0, b.height()});
    line.lineTo({b.width(), b.height()});
    // Centred on the bottom edge: only the upper half of the stroke lies inside the view.
    gfx::StrokeStyle stroke;
    stroke.lineWidth = lineWidth_;
    painter.stroke(line, tintColor(), stroke);
}

}  // namespace mirevan
