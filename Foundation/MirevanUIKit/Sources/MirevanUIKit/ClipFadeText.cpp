#include <MirevanUIKit/ClipFadeText.h>

#include <MirevanUIKit/AppearanceModifiers.h>
#include <MirevanUIKit/Shapes.h>

#include <UI/GeometryReader.h>
#include <UI/Modifiers.h>
#include <UI/Text.h>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

ui::AnyView ClipFadeText::body() const {
    auto measured = textSize.get();
    bool tail = clipFadeMode == ClipFadeMode::tail;
    ui::AnyView reader = ui::GeometryReader([text = text, tail, fadeWidth = fadeWidth, measured,
                                             state = textSize](const ui::GeometryProxy& proxy) {
        double available = proxy.size.width;
        double width = measured ? measured->width : 0;
        bool overflows = available < width;
        double length = overflows ? fadeWidth : 0;
        FadedEdgeMask::Configuration fade(
            length, [length](const FadedEdgeMask::Geometry&) { return length; },
            [](const FadedEdgeMask::Geometry& g) { return g.safeAreaInset; });
        return ui::AnyView(ui::Text(text) | ui::lineLimit(1) | ui::fixedSize(true, false) |
                           measureSize([state](const std::optional<gfx::Size>& size) { state.set(size); }) |
                           ui::frame(overflows ? std::optional<double>(available) : std::nullopt,
                                     std::nullopt,
                                     tail ? ui::Alignment::leading() : ui::Alignment::trailing()) |
                           fadedEdgeMask(tail ? ui::Edge::trailing : ui::Edge::leading, fade));
    });
    std::optional<double> height = measured ? std::optional<double>(measured->height) : std::nullopt;
    std::optional<double> maxWidth = measured ? std::optional<double>(measured->width) : std::nullopt;
    return reader | ui::frame(std::nullopt, height) | ui::frame(ui::FlexibleFrame{.maxWidth = maxWidth});
}

}  // namespace mirevan
