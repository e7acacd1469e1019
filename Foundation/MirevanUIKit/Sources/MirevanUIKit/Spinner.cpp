#include <MirevanUIKit/Spinner.h>

#include <MirevanUIKit/AppearanceModifiers.h>

#include <UI/Lifecycle.h>
#include <UI/Modifiers.h>
#include <UI/NodeAnimator.h>
#include <UI/Transaction.h>

#include <algorithm>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {
constexpr double kPi = 3.14159265358979323846;
}

gfx::Path Arc::path(const gfx::Rect& r) const {
    gfx::Path p;
    p.addArc({r.midX(), r.midY()}, std::max(r.width(), r.height()) / 2, startAngle, endAngle, !clockwise);
    p.close();
    return p;
}

Spinner::Spinner(Style style, std::optional<Size> size) : color_(color(style)), size(size) {}

gfx::Color Spinner::color(Style style) {
    return style == Style::dark ? gfx::Color::rgb255(94, 94, 94) : gfx::Color::white();
}

double Spinner::lineWidth(std::optional<gfx::Size> measured) {
    if (!measured) return 0;
    double m = std::min(measured->width, measured->height);
    if (m <= 12) return 2;
    if (m <= 24) return 3;
    return 4;
}

ui::AnyView Spinner::body() const {
    double width = lineWidth_.get();
    gfx::AngularGradient ring{
        gfx::Gradient::evenly({color_.opacity(0.1), color_}), {0.5, 0.5}, -kPi / 2, 3 * kPi / 2};
    std::optional<double> side = size ? size->value : std::nullopt;
    return ui::Rectangle().fill(ring) | measureSize([state = lineWidth_](const std::optional<gfx::Size>& s) {
               state.set(Spinner::lineWidth(s));
           }) |
           ui::mask(ui::CustomShape([width](const gfx::Rect& r) {
                        return gfx::Path::circle(r.inset(gfx::EdgeInsets::all(width / 2)));
                    }).stroke(gfx::Color::black(), width)) |
           ui::overlay(
               ui::Rectangle().fill(color_) | ui::frame(width, width) | ui::clipShape([](const gfx::Rect& r) {
                   return Arc(-kPi / 2, kPi / 2, false).path(r);
               }) | ui::padding(ui::EdgeSet(ui::Edge::leading), -1),
               ui::Alignment::top()) |
           ui::rotationEffect(rotationAngle.get()) |
           // The endless turn belongs to the ring alone: set inside withAnimation it would also carry
           // every other change of that update (a button narrowing around the spinner) round forever.
           ui::animation(ui::Animation::linear(kTurnDuration).repeatForever(false), rotationAngle.get()) |
           ui::onAppear([angle = rotationAngle] { angle.set(2 * kPi); }) | ui::frame(side, side) |
           ui::animation(ui::Animation::defaultAnimation(), width);
}

}  // namespace mirevan
