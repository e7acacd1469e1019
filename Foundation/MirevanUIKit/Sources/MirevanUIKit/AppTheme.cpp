#include <MirevanUIKit/AppTheme.h>

#include <MirevanUIKit/ButtonStyles.h>
#include <MirevanUIKit/Geometry.h>

namespace mirevan::AppTheme {

namespace ui = platform::ui;
using FontType = FontFactory::FontType;

namespace Buttons {

double Sizes::heightValue(ButtonSize size) {
    constexpr double heights[] = {54, 44, 34, 24};
    return heights[int(size)];
}

double Sizes::horizontalPaddingValue(ButtonSize size) {
    constexpr double paddings[] = {25, 20, 15, 10};
    return paddings[int(size)];
}

SizeStyle Sizes::height(ButtonSize size) {
    return {heightValue(size), std::nullopt, ui::Alignment::center()};
}

platform::gfx::EdgeInsets Sizes::padding(ButtonSize size) {
    return replacing({}, ui::EdgeSet::horizontal(), horizontalPaddingValue(size));
}

double Typography::fontSize(ButtonSize size) {
    constexpr double sizes[] = {16, 16, 14, 12};
    return sizes[int(size)];
}

FontStyle Typography::font(ButtonSize size) {
    return {FontType::panagram, fontSize(size), std::nullopt};
}

ui::Modifier Styles::custom(std::shared_ptr<const ui::ButtonStyle> style, ButtonSize size) {
    ui::Modifier look = customButtonStyle(std::move(style));
    look = concat(look, buttonConfig({false, Sizes::padding(size)}));
    look = concat(look, Typography::font(size).modifier());
    return concat(look, Sizes::height(size).modifier());
}

ui::Modifier Styles::primary(ButtonSize size) {
    return custom(std::make_shared<const PrimaryButtonStyle>(), size);
}

ui::Modifier Styles::secondary(ButtonSize size) {
    return custom(std::make_shared<const SecondaryButtonStyle>(), size);
}

ui::Modifier Styles::popupPrimary() {
    return primary(ButtonSize::L);
}

}  // namespace Buttons

FontStyle Typography::panagram36() {
    return {FontType::panagram, 36, 36};
}
FontStyle Typography::panagram28() {
    return {FontType::panagram, 28, 32};
}
FontStyle Typography::panagram20() {
    return {FontType::panagram, 20, 22};
}
FontStyle Typography::panagram16() {
    return {FontType::panagram, 16, 20};
}
FontStyle Typography::panagram14() {
    return {FontType::panagram, 14, 18};
}
FontStyle Typography::panagram12() {
    return {FontType::panagram, 12, 16};
}
FontStyle Typography::moderat16() {
    return {FontType::moderat, 16, 18};
}
FontStyle Typography::moderat14() {
    return {FontType::moderat, 14, 18};
}
FontStyle Typography::moderat12() {
    return {FontType::moderat, 12, 14};
}

ui::Modifier Typography::text(const FontStyle& font, platform::gfx::Color color) {
    return concat(font.modifier(), foregroundColorStyle(color));
}

}  // namespace mirevan::AppTheme
