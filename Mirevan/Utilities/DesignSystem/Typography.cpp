#include <Mirevan/Utilities/DesignSystem/Typography.h>

namespace mirevan::DesignSystem::Typography {

namespace ui = platform::ui;

ui::Attributes textAttributes(const platform::gfx::Font& font, const platform::gfx::Color& color,
                              ui::NSTextAlignment alignment, double lineHeightMultiple) {
    ui::NSParagraphStyle paragraph;
    paragraph.alignment = alignment;
    paragraph.lineSpacing = 1;
    paragraph.lineHeightMultiple = lineHeightMultiple;
    return {
        {ui::NSAttributedStringKey::paragraphStyle, paragraph},
        {ui::NSAttributedStringKey::font, font},
        {ui::NSAttributedStringKey::foregroundColor, color},
    };
}

ui::Attributes textAttributes(const TextStyle& style) {
    return textAttributes(style.font, style.color, style.alignment, style.lineHeightMultiple);
}

}  // namespace mirevan::DesignSystem::Typography
