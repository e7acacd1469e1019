#include <MirevanUIKit/TextStyle.h>

#include <UI/Modifiers.h>

namespace mirevan {

namespace ui = platform::ui;

ui::Modifier textStyle(FontFactory::FontType type, double size, std::optional<double> lineHeight) {
    const auto font = FontFactory::font(type, size);
    const double spacing = lineHeight ? *lineHeight - font.metrics().lineHeight : 0;
    return ui::Modifier([font, spacing](ui::AnyView content) {
        return std::move(content) | ui::font(font) | ui::lineSpacing(spacing);
    });
}

}  // namespace mirevan
