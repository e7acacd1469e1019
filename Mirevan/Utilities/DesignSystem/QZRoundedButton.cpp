#include <Mirevan/Utilities/DesignSystem/QZRoundedButton.h>

#include <Mirevan/Utilities/Categories/ImageExtras.h>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

void QZRoundedButton::awakeFromNib() {
    const gfx::Color colour = backgroundColor().value_or(gfx::Color::clear());
    setImage(ui::UIImage(imageWithSolidColor(colour, frame().height() * 0.5).image),
             ui::UIControlState::normal);
    setBackgroundColor(gfx::Color::clear());
}

}  // namespace mirevan
