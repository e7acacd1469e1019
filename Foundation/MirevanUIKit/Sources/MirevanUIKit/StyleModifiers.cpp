#include <MirevanUIKit/StyleModifiers.h>

#include <UI/GeometryReader.h>
#include <UI/Preferences.h>
#include <UI/Transaction.h>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

double CornerRadiusCalculator::cornerRadius(double height) {
    if (height <= 16) return 5;
    if (height <= 24) return 9;
    if (height <= 34) return 14;
    if (height <= 44) return 19;
    return 24;
}

namespace {
struct CornerRadiusStyleView {
    ui::AnyView content;
    UIRectCorner corners;
    bool animate = false;
    ui::State<std::optional<double>> cornerRadius{std::nullopt};

    ui::AnyView body() const {
        double radius = cornerRadius.get().value_or(0);
        std::function<gfx::Path(const gfx::Rect&)> clip;
        if (corners == UIRectCorner::allCorners())
            clip = [radius](const gfx::Rect& r) {
                return gfx::Path::roundedRect(r, radius, gfx::RoundedCornerStyle::continuous);
            };
        else
            clip = [shape = CustomRoundedRect(radius, corners)](const gfx::Rect& r) {
                return shape.bezierPath(r);
            };
        return content | ui::background(ui::GeometryReader([](const ui::GeometryProxy& proxy) {
                   return ui::AnyView(ui::Color::clear() |
                                      ui::preference<CornerRadiusPreference>(
                                          CornerRadiusCalculator::cornerRadius(proxy.size.height)));
               })) |
               ui::onPreferenceChange<CornerRadiusPreference>(
                   [state = cornerRadius, animate = animate](const std::optional<double>& value) {
                       ui::Transaction transaction;
                       transaction.disablesAnimations = animate;
                       ui::withTransaction(transaction, [&] { state.set(value); });
                   }) |
               ui::clipShape(clip);
    }
};
}  // namespace

ui::Modifier cornerRadiusStyle(UIRectCorner corners, bool animate) {
    return ui::Modifier([corners, animate](ui::AnyView content) {
        return ui::AnyView(CornerRadiusStyleView{std::move(content), corners, animate});
    });
}

gfx::Font appFont(FontFactory::FontType type, double size) {
    return FontFactory::font(type, size);
}

ui::Modifier FontStyle::modifier() const {
    gfx::Font font = FontFactory::font(type, size);
    auto metrics = font.metrics();
    double spacing = lineHeight ? *lineHeight - metrics.lineHeight : 0;
    double bottom = (metrics.lineHeight - metrics.xHeight) * 0.5 + metrics.descender;
    return ui::Modifier([font, spacing, bottom](ui::AnyView content) {
        return content | ui::font(font) | ui::lineSpacing(spacing) |
               ui::padding(ui::EdgeSet(ui::Edge::bottom), bottom);
    });
}

ui::Modifier fontStyle(FontFactory::FontType type, double size, std::optional<double> lineHeight) {
    return FontStyle{type, size, lineHeight}.modifier();
}

ui::Modifier foregroundColorStyle(gfx::Color color) {
    return ui::foregroundColor(color);
}

ui::Modifier tintColorStyle(gfx::Color color) {
    return concat(ui::tint(color), ui::accentColor(color));
}

ui::Modifier textAlignmentStyle(gfx::TextAlignment alignment) {
    return ui::multilineTextAlignment(alignment);
}

ui::Modifier SizeStyle::modifier() const {
    return ui::frame(width, height, alignment);
}

}  // namespace mirevan
