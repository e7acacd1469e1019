#include <MirevanUIKit/ButtonStyles.h>

#include <MirevanUIKit/AppThemeColors.h>
#include <MirevanUIKit/AppearanceModifiers.h>
#include <MirevanUIKit/Blur.h>
#include <MirevanUIKit/ButtonConfig.h>
#include <MirevanUIKit/HapticEnvironment.h>
#include <MirevanUIKit/Shapes.h>
#include <MirevanUIKit/Spinner.h>
#include <MirevanUIKit/StyleModifiers.h>

#include <UI/Lifecycle.h>
#include <UI/NodeAnimator.h>
#include <UI/Preferences.h>
#include <UI/Transition.h>

#include <limits>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;
namespace Colors = AppTheme::Buttons::Colors;

namespace {

// What both styles share around their surface: fill the offer, turn square while loading and measure
// the height.
ui::AnyView framed(ui::AnyView content, bool isLoading, const ui::State<std::optional<double>>& height) {
    std::optional<double> width = isLoading ? height.get() : std::nullopt;
    return content |
           ui::frame(ui::FlexibleFrame{.maxWidth = std::numeric_limits<double>::infinity(),
                                       .maxHeight = std::numeric_limits<double>::infinity()}) |
           ui::frame(width, std::nullopt) | measureSize([height](const std::optional<gfx::Size>& size) {
               height.set(size ? std::optional<double>(size->height) : std::nullopt);
           });
}

ui::AnyView pressed(ui::AnyView content, const ui::ButtonStyleConfiguration& c, const ButtonConfig& config,
                    const PlayHapticAction& play, const std::optional<HapticEvent>& event,
                    const HapticEvent& fallback) {
    if (config.scaleOnTap) {
        double scale = c.isPressed ? 0.95 : 1;
        content = content | ui::scaleEffect(scale, scale);
    }
    return content | ui::onChange<bool>(
                         c.isPressed, [play, event = event.value_or(fallback)](const bool&, const bool& now) {
                             if (now) play(event);
                         });
}

struct PrimaryButtonBody {
    ui::ButtonStyleConfiguration configuration;
    ui::State<double> cornerRadius{0};
    ui::State<std::optional<double>> height{std::nullopt};
    ui::Environment<ui::IsEnabledKey> isEnabled{};
    ui::Environment<IsLoadingKey> isLoading{};
    ui::Environment<ButtonConfigKey> buttonConfig{};
    ui::Environment<HapticActionEnvironmentKey> playHaptic{};
    ui::Environment<HapticEventEnvironmentKey> hapticEvent{};

    ui::AnyView body() const {
        const auto& c = configuration;
        bool loading = isLoading.get();
        double dimming = isEnabled.get() || loading ? 1 : PrimaryButtonStyle::kDisabledDimming;
        auto config = buttonConfig.get();

        ui::AnyView surface =
            ui::LinearGradientView(gfx::LinearGradient{Colors::primaryGradient(c.isPressed)}) |
            ui::opacity(dimming);
        ui::AnyView inside;
        if (loading)
            inside = Spinner(Spinner::Style::dark, Spinner::Size::small());
        else
            inside = c.label | ui::padding(config.contentPadding) |
                     ui::transition(
                         ui::Transition::opacity().animation(ui::Animation::defaultAnimation().delay(0.2)));
        double radius = cornerRadius.get();
        ui::AnyView body =
            framed(ui::ZStack(ui::Alignment::center(), {surface, inside}), loading, height) |
            ui::foregroundColor(Colors::primaryTitle()) |
            cornerRadiusStyle(UIRectCorner::allCorners(), false) |
            ui::onPreferenceChange<CornerRadiusPreference>(
                [state = cornerRadius](const std::optional<double>& r) { state.set(r.value_or(0)); }) |
            innerShadow(
                [radius](const gfx::Rect& r) {
                    return gfx::Path::roundedRect(r, radius, gfx::RoundedCornerStyle::continuous);
                },
                Colors::primaryHighlight().opacity(dimming), 4) |
            ui::animation(std::nullopt, radius) |
            ui::shadow(gfx::Shadow{Colors::primaryGlow().opacity(dimming), 7, 0, 0}) |
            ui::animation(ui::Animation::defaultAnimation(), loading);
        return pressed(body, c, config, playHaptic.get(), hapticEvent.get(), HapticEvent::buttonMain());
    }
};

struct SecondaryButtonBody {
    ui::ButtonStyleConfiguration configuration;
    ui::Environment<ButtonConfigKey> buttonConfig{};
    ui::Environment<IsLoadingKey> isLoading{};
    ui::State<std::optional<double>> height{std::nullopt};
    ui::Environment<HapticActionEnvironmentKey> playHaptic{};
    ui::Environment<HapticEventEnvironmentKey> hapticEvent{};

    ui::AnyView body() const {
        const auto& c = configuration;
        bool loading = isLoading.get();
        auto config = buttonConfig.get();
        ui::AnyView inside;
        if (loading)
            inside = Spinner(Spinner::Style::light, Spinner::Size::small());
        else
            inside = c.label | ui::padding(config.contentPadding);
        ui::AnyView body =
            framed(ui::ZStack(ui::Alignment::center(), {Blur{BlurStyle::defaultStyle()}, inside}), loading,
                   height) |
            ui::foregroundColor(gfx::Color::white()) | cornerRadiusStyle(UIRectCorner::allCorners(), false) |
            ui::animation(ui::Animation::defaultAnimation(), loading);
        return pressed(body, c, config, playHaptic.get(), hapticEvent.get(), HapticEvent::buttonRegular());
    }
};

}  // namespace

ui::AnyView PrimaryButtonStyle::makeBody(const ui::ButtonStyleConfiguration& configuration) const {
    return PrimaryButtonBody{configuration};
}

ui::AnyView SecondaryButtonStyle::makeBody(const ui::ButtonStyleConfiguration& configuration) const {
    return SecondaryButtonBody{configuration};
}

}  // namespace mirevan
