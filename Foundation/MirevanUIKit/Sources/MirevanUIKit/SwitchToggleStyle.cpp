#include <MirevanUIKit/SwitchToggleStyle.h>

#include <MirevanUIKit/AppThemeColors.h>
#include <MirevanUIKit/Blur.h>
#include <MirevanUIKit/Shapes.h>
#include <MirevanUIKit/Spinner.h>
#include <MirevanUIKit/StyleModifiers.h>

#include <UI/Gesture.h>
#include <UI/NodeAnimator.h>
#include <UI/Stacks.h>
#include <UI/Transition.h>

#include <limits>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

// The handle's glow: an inner rim and an outer shadow of white that grow while on.
ui::Modifier switchGlow(bool isOn) {
    return ui::Modifier([isOn](ui::AnyView content) {
        return content | innerShadow(&gfx::Path::circle, gfx::Color::white().opacity(0.6), isOn ? 2 : 0) |
               ui::shadow(gfx::Shadow{gfx::Color::white().opacity(0.7), isOn ? 5.0 : 0.0, 0, 0});
    });
}

}  // namespace

ui::AnyView SwitchToggleStyle::makeBody(const ui::ToggleStyleConfiguration& c) const {
    bool on = c.isOn.get();
    double h = size.toggleSize.height;
    auto toggle = [isOn = c.isOn, blocked = isBlocked] {
        if (!blocked) isOn.set(!isOn.get());
    };

    ui::AnyView fill;
    if (on) {
        auto [from, to] = AppTheme::Colors::switchOnTrack();
        fill = ui::LinearGradientView(
                   gfx::LinearGradient{gfx::Gradient::evenly({from, to}), {0, 0.5}, {1, 0.5}}) |
               ui::id(std::string("on"));
    } else {
        fill = ui::Color(gfx::Color::white().opacity(0.2)) | ui::id(std::string("off"));
    }
    ui::AnyView track = fill | ui::transition(ui::Transition::opacity()) |
                        ui::frame(ui::FlexibleFrame{.maxWidth = std::numeric_limits<double>::infinity(),
                                                    .maxHeight = std::numeric_limits<double>::infinity()}) |
                        ui::clipShape([](const gfx::Rect& r) {
                            return gfx::Path::capsule(r, gfx::RoundedCornerStyle::continuous);
                        });

    ui::AnyView spinner;
    if (isBlocked || isInProgress)
        spinner = Spinner(Spinner::Style::dark) | ui::opacity(0.2) | ui::padding(size.spinnerInset) |
                  ui::transition(ui::Transition::opacity().animation(ui::Animation::defaultAnimation()));
    ui::AnyView handle = ui::Circle().fill(gfx::Color::white()) |
                         ui::frame(h - 2 * size.handleInset, h - 2 * size.handleInset) |
                         ui::padding(ui::EdgeSet(ui::Edge::trailing), size.handleInset) | switchGlow(on) |
                         ui::overlay(spinner);

    double border = isBordered ? size.borderInset : 0;
    ui::AnyView control =
        ui::ZStack(on ? ui::Alignment::trailing() : ui::Alignment::leading(), {track, handle}) |
        ui::frame(size.toggleSize.width, size.toggleSize.height) |
        ui::padding(ui::EdgeSet::vertical(), border) | ui::padding(ui::EdgeSet(ui::Edge::trailing), border) |
        ui::onTapGesture(toggle);

    ui::AnyView row = ui::HStack(ui::VerticalAlignment::center, 0, {c.label, control});
    if (isBordered)
        row = row | ui::background(Blur{BlurStyle::defaultStyle()}) |
              cornerRadiusStyle(UIRectCorner::allCorners(), false) | ui::contentShape(&gfx::Path::rect) |
              ui::onTapGesture(toggle);
    return row | ui::animation(ui::Animation::easeInOut(kToggleDuration), on);
}

}  // namespace mirevan
