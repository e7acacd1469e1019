#include <Mirevan/Utilities/DesignSystem/BannerCardLook.h>

#include <UI/Kit/Layout/ViewLayout.h>
#include <UI/Kit/UIApplication.h>
#include <UI/Kit/UIWindowScene.h>

#include <algorithm>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

constexpr double kCardCornerRadius = 16;
constexpr double kCardSideMargin = 8;
constexpr double kCardMaximumWidth = 340;

}  // namespace

void applyCardShadowStyle(ui::UIView& banner) {
    banner.setBackgroundColor(gfx::Color::white());
    banner.layer().setCornerRadius(kCardCornerRadius);
    banner.layer().setShadowColor(gfx::Color::black().opacity(0.25));
    banner.layer().setShadowOpacity(1);
    banner.layer().setShadowOffset({0, 4});
    banner.layer().setShadowRadius(16);
    banner.layer().setMasksToBounds(false);
}

void constrainToCardWidth(ui::UIView& banner) {
    for (const auto& scene : ui::UIApplication::shared().connectedScenes())
        if (const auto* windowScene = dynamic_cast<const ui::UIWindowScene*>(scene.get())) {
            constrainToCardWidth(banner, windowScene->screen().bounds().width());
            return;
        }
}

void constrainToCardWidth(ui::UIView& banner, double screenWidth) {
    const double width = std::min(kCardMaximumWidth, screenWidth - 2 * kCardSideMargin);
    ui::anchors(banner).width.equalToConstant(width)->setActive(true);
}

namespace HapticPresets {

const HapticEvent& warningFeedback() {
    static const HapticEvent event = HapticEvent::warning();
    return event;
}

const HapticEvent& successFeedback() {
    static const HapticEvent event{HapticEvent::Notification{HapticEvent::NotificationType::success},
                                   std::nullopt};
    return event;
}

const HapticEvent& lightImpact() {
    static const HapticEvent event{HapticEvent::Impact{HapticEvent::ImpactStyle::light}, std::nullopt};
    return event;
}

const HapticEvent& musicToggleImpact() {
    static const HapticEvent event{HapticEvent::Impact{HapticEvent::ImpactStyle::light}, std::nullopt};
    return event;
}

}  // namespace HapticPresets

}  // namespace mirevan
