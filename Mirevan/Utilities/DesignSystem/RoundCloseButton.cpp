#include <Mirevan/Utilities/DesignSystem/RoundCloseButton.h>

#include <Graphics/Painter.h>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

struct CloseLook {
    double side;
    double inset;
    gfx::Color fill;
    gfx::Color cross;
};

CloseLook closeLook(RoundCloseButton::Style style) {
    switch (style) {
        case RoundCloseButton::Style::light:
            return {32, 11.5, gfx::Color::hex(0xF8F8F8), gfx::Color::hex(0x959595)};
        case RoundCloseButton::Style::dark:
            return {32, 11.5, gfx::Color::black().opacity(0.3), gfx::Color::white()};
        case RoundCloseButton::Style::smallLight:
            return {24, 8, gfx::Color::hex(0xF8F8F8), gfx::Color::hex(0x959595)};
    }
    return {32, 11.5, gfx::Color::hex(0xF8F8F8), gfx::Color::hex(0x959595)};
}

constexpr double kCloseImageScale = 2;

gfx::StrokeStyle roundStroke() {
    gfx::StrokeStyle style;
    style.lineWidth = 2;
    style.cap = gfx::StrokeStyle::Cap::round;
    return style;
}

}  // namespace

RoundCloseButton::RoundCloseButton(Style style) : UIButton(gfx::Rect{}), style_(style) {
    setImage(image(style), ui::UIControlState::normal);
    sizeToFit();
}

ui::UIImage RoundCloseButton::image(Style style) {
    const auto look = closeLook(style);
    const int pixels = int(look.side * kCloseImageScale);
    gfx::Image canvas(pixels, pixels, kCloseImageScale);
    {
        gfx::Painter painter(canvas);
        painter.fill(gfx::Path::roundedRect({0, 0, look.side, look.side}, look.side / 2), look.fill);
        const gfx::Rect r{look.inset, look.inset, look.side - 2 * look.inset, look.side - 2 * look.inset};
        gfx::Path cross;
        cross.moveTo({r.minX(), r.minY()});
        cross.lineTo({r.maxX(), r.maxY()});
        cross.moveTo({r.maxX(), r.minY()});
        cross.lineTo({r.minX(), r.maxY()});
        painter.stroke(cross, look.cross, roundStroke());
    }
    return ui::UIImage(std::move(canvas));
}

}  // namespace mirevan
