#pragma once

#include <MirevanUIKit/AppThemeColors.h>
#include <MirevanUIKit/ButtonConfig.h>
#include <MirevanUIKit/StyleModifiers.h>

#include <memory>

namespace mirevan::AppTheme {

namespace Buttons {

enum class ButtonSize { L, M, S, XS };

namespace Sizes {
double heightValue(ButtonSize size);             // 54, 44, 34, 24
double horizontalPaddingValue(ButtonSize size);  // 25, 20, 15, 10
// A frame of the size's height, centred.
SizeStyle height(ButtonSize size);
// The size's padding on the leading and trailing edges, none above and below.
platform::gfx::EdgeInsets padding(ButtonSize size);
}  // namespace Sizes

namespace Typography {
double fontSize(ButtonSize size);  // 16, 16, 14, 12
// The rounded face at the size's font size.
FontStyle font(ButtonSize size);
}  // namespace Typography

namespace Styles {
// A whole button look as one modifier: the style, a configuration without scaling and with the
// size's padding, the size's font and its height.
platform::ui::Modifier custom(std::shared_ptr<const platform::ui::ButtonStyle> style, ButtonSize size);
platform::ui::Modifier primary(ButtonSize size);
platform::ui::Modifier secondary(ButtonSize size);
// The same as primary(ButtonSize::L).
platform::ui::Modifier popupPrimary();
}  // namespace Styles

}  // namespace Buttons

// The kit's text looks: a font style followed by a colour.
namespace Typography {
FontStyle panagram36();
FontStyle panagram28();
FontStyle panagram20();
FontStyle panagram16();
FontStyle panagram14();
FontStyle panagram12();
FontStyle moderat16();
FontStyle moderat14();
FontStyle moderat12();
platform::ui::Modifier text(const FontStyle& font, platform::gfx::Color color);
}  // namespace Typography

}  // namespace mirevan::AppTheme
