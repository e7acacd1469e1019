#include <MirevanUIKit/ActionErrorView.h>

#include <MirevanUIKit/AppTheme.h>
#include <MirevanUIKit/StyleModifiers.h>

#include <UI/Button.h>
#include <UI/Modifiers.h>
#include <UI/Stacks.h>
#include <UI/Text.h>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

ui::AnyView ActionErrorView::body() const {
    const double inset = *layoutType == LayoutType::small ? 15 : 30;
    return ui::AnyView(
               ui::VStack(ui::HorizontalAlignment::center, 30,
                          {ui::Text(message) | fontStyle(FontFactory::FontType::panagram, 16, 20) |
                               foregroundColorStyle(gfx::Color::white()) |
                               ui::multilineTextAlignment(gfx::TextAlignment::center),
                           ui::AnyView(ui::Button(ui::Text(actionTitle), action)) |
                               AppTheme::Buttons::Styles::secondary(AppTheme::Buttons::ButtonSize::M) |
                               ui::fixedSize()})) |
           ui::padding(ui::EdgeInsets{0, inset, 0, inset});
}

}  // namespace mirevan
