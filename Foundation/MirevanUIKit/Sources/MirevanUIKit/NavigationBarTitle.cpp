#include <MirevanUIKit/NavigationBarTitle.h>

#include <MirevanUIKit/AppearanceModifiers.h>
#include <MirevanUIKit/StyleModifiers.h>

#include <UI/Modifiers.h>
#include <UI/Stacks.h>
#include <UI/Text.h>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

NavigationBarTitle::NavigationBarTitle(ui::AnyView titleView, std::optional<ui::AnyView> subtitleView)
    : title(std::move(titleView)), subtitle(std::move(subtitleView)) {}

NavigationBarTitle::NavigationBarTitle(std::string titleText, std::optional<std::string> subtitleText)
    : title(ui::Text(std::move(titleText))) {
    if (subtitleText) subtitle = ui::AnyView(ui::Text(std::move(*subtitleText)));
}

ui::AnyView NavigationBarTitle::body() const {
    std::vector<ui::AnyView> rows;
    rows.push_back(title | fontStyle(FontFactory::FontType::panagram, 16, 18) |
                   foregroundColorStyle(gfx::Color::white()) | ui::lineLimit(1) |
                   measureSize([height = titleHeight](const std::optional<ui::Size>& size) {
                       height.set(size ? std::optional<double>(size->height) : std::nullopt);
                   }));
    if (subtitle)
        rows.push_back(*subtitle | fontStyle(FontFactory::FontType::moderat, 14, 18) |
                       foregroundColorStyle(gfx::Color::white()) |
                       ui::multilineTextAlignment(gfx::TextAlignment::center));
    const double top = titleHeight->has_value() ? 32 - **titleHeight / 2 : 32;
    return ui::AnyView(ui::VStack(ui::HorizontalAlignment::center, 4, std::move(rows))) |
           ui::padding(ui::EdgeInsets{top, 0, 15, 0});
}

}  // namespace mirevan
