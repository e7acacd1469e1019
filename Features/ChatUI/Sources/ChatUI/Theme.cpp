#include <ChatUI/Theme.h>

#include <MirevanUIKit/StyleModifiers.h>

namespace mirevan::ChatUI::Theme {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {
ui::Modifier smallWhiteText() {
    return ui::Modifier([](ui::AnyView content) {
        return std::move(content) | fontStyle(FontFactory::FontType::panagram, 12, 16) |
               foregroundColorStyle(gfx::Color::white());
    });
}
}  // namespace

namespace AdvancedAIWidget {
namespace Colors {
gfx::Color hintBackground() {
    return gfx::Color::rgb255(32, 51, 120);
}
gfx::Color glow() {
    return gfx::Color::rgb255(249, 199, 34);
}
}  // namespace Colors
namespace Typography {
ui::Modifier counter() {
    return smallWhiteText();
}
}  // namespace Typography
}  // namespace AdvancedAIWidget

namespace ChatHeader {
namespace Typography {
ui::Modifier status() {
    return smallWhiteText();
}
}  // namespace Typography
}  // namespace ChatHeader

}  // namespace mirevan::ChatUI::Theme
