#include <MirevanUIKit/KitBlur.h>

#include <UI/Modifiers.h>
#include <UI/Shapes.h>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

ui::AnyView kitBlurBackground() {
    return ui::Color::clear() | ui::backdropBlur(20, gfx::Color::black().opacity(0.35));
}

ui::AnyView kitSpinnerSmall() {
    return ui::Circle().stroke(gfx::Color::white(), 3) | ui::frame(20, 20) | ui::accessibilityIdentifier("spinner");
}

}  // namespace mirevan
