#include <MirevanUIKit/CloseButton.h>

#include <MirevanUIKit/Blur.h>
#include <MirevanUIKit/Spinner.h>
#include <MirevanUIKit/StyleModifiers.h>

#include <CommonAssets/Bundle+CommonAssets.h>
#include <UI/Animation.h>
#include <UI/Button.h>
#include <UI/ImageView.h>
#include <UI/Modifiers.h>
#include <UI/NodeAnimator.h>
#include <UI/Shapes.h>
#include <UI/Transition.h>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

constexpr double kDisabledOpacity = 0.2;

ui::Transition fade() {
    return ui::Transition::opacity().animation(ui::Animation::defaultAnimation());
}

// Plays the button haptic where the button is shown, then runs the caller's action.
std::function<void()> hapticThen(PlayHapticAction playHaptic, std::function<void()> action) {
    return [playHaptic, action] {
        playHaptic(HapticEvent::button());
        if (action) action();
    };
}

ui::AnyView verticallyPadded(ui::AnyView button) {
    return button | ui::padding(ui::EdgeInsets{15, 0, 15, 0});
}

}  // namespace

ui::AnyView CloseButton::body() const {
    const bool enabled = *isEnabled;
    ui::AnyView glyph =
        inProgress ? ui::AnyView(ui::AnyView(Spinner(Spinner::Style::light, Spinner::Size::small())) |
                                 ui::padding(6))
                   : ui::AnyView(ui::Image::named("nav_bar_cross", commonAssets()).resizable() |
                                 ui::aspectRatio(std::nullopt, ui::ContentMode::fit) | ui::padding(5) |
                                 ui::opacity(enabled ? 1 : kDisabledOpacity) |
                                 ui::animation(ui::Animation::defaultAnimation(), enabled));
    auto label = ui::AnyView(Blur{}) | ui::frame(34, 34) | ui::clipShape([](const ui::Rect& r) {
                     return gfx::Path::roundedRect(r, gfx::RectangleCornerRadii::all(14),
                                                   gfx::RoundedCornerStyle::continuous);
                 }) |
                 ui::overlay(glyph | ui::transition(fade()) | ui::id(ui::ViewId(inProgress)));
    return ui::Button(label, hapticThen(*playHaptic, action)) | ui::buttonStyle(ui::PlainButtonStyle{});
}

ui::AnyView CloseButton::NavigationBarItem::body() const {
    return verticallyPadded(button);
}

ui::AnyView BackButton::body() const {
    const bool enabled = *isEnabled;
    const double side = size == Size::medium ? 34 : 54;
    auto label = ui::Image::named("chevron_left_small", commonAssets()) |
                 ui::foregroundColor(gfx::Color::white()) | ui::frame(side, side) | ui::background(Blur{}) |
                 cornerRadiusStyle(UIRectCorner::allCorners(), false) |
                 ui::opacity(enabled ? 1 : kDisabledOpacity) |
                 ui::animation(ui::Animation::defaultAnimation(), enabled) | ui::transition(fade());
    return ui::Button(label, hapticThen(*playHaptic, action)) | ui::buttonStyle(ui::PlainButtonStyle{});
}

ui::AnyView BackButton::NavigationBarItem::body() const {
    return verticallyPadded(button);
}

}  // namespace mirevan
