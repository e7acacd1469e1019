#include <MirevanUIKit/Alert.h>

#include <MirevanUIKit/AppTheme.h>
#include <MirevanUIKit/AppearanceModifiers.h>
#include <MirevanUIKit/Geometry.h>
#include <MirevanUIKit/ModalContainers.h>
#include <MirevanUIKit/StyleModifiers.h>
#include <MirevanUIKit/TransitionAnimation.h>

#include <CommonAssets/Bundle+CommonAssets.h>
#include <UI/Button.h>
#include <UI/ImageView.h>
#include <UI/Lifecycle.h>
#include <UI/Lists.h>
#include <UI/Modifiers.h>
#include <UI/Shapes.h>
#include <UI/Stacks.h>
#include <UI/State.h>
#include <UI/Text.h>

#include <limits>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

ui::Transition alertTransition() {
    return ui::Transition::asymmetric(ui::Transition::identity(),
                                      ui::Transition::opacity().animation(ui::Animation::easeOut()));
}

platform::Task<void> playAppearHaptic(PlayHapticAction play, std::optional<HapticEvent> event) {
    if (event) play(*event);
    co_return;
}

}  // namespace

ui::AnyView AlertView::body() const {
    const auto& vm = *viewModel;
    std::vector<ui::AnyView> rows;
    rows.push_back(ui::Image::named("alert", commonAssets()) | ui::padding(ui::EdgeInsets{0, 0, 10, 0}) |
                   transitionAnimation(
                       TransitionAnimationConfig(TransitionAnimationConfig::ViewState{0, 1, 0.8, {0, 25}})
                           .thenScale(1, snappyEaseOut(0.3))
                           .thenOffset({0, 0}, snappyEaseOut(0.3))));
    if (vm.title)
        rows.push_back(ui::Text(*vm.title) | fontStyle(FontFactory::FontType::panagram, 20, 22) |
                       foregroundColorStyle(gfx::Color::white()) | ui::padding(ui::EdgeInsets{0, 0, 5, 0}));
    if (vm.message)
        rows.push_back(ui::Text(*vm.message) | fontStyle(FontFactory::FontType::moderat, 14, 18) |
                       foregroundColorStyle(gfx::Color::white()) | ui::padding(ui::EdgeInsets{0, 0, 5, 0}));
    rows.push_back(ui::Color::clear() | ui::frame(std::nullopt, 30));
    std::vector<ui::AnyView> buttons;
    for (const auto& action : vm.actions) {
        auto style = action.style == AlertVM::ActionStyle::primary
                         ? AppTheme::Buttons::Styles::popupPrimary()
                         : AppTheme::Buttons::Styles::secondary(AppTheme::Buttons::ButtonSize::L);
        buttons.push_back(ui::AnyView(ui::Button(ui::Text(action.title), action.action)) | style |
                          ui::frame(ui::FlexibleFrame{.maxWidth = std::numeric_limits<double>::infinity()}) |
                          ui::id(ui::ViewId(action.id.uuidString())));
    }
    rows.push_back(ui::VStack(ui::HorizontalAlignment::center, 15, std::move(buttons)));

    const gfx::LinearGradient gradient{
        gfx::Gradient::evenly({gfx::Color::rgb255(254, 158, 152), gfx::Color::rgb255(122, 94, 156)})};
    return ui::AnyView(ui::VStack(ui::HorizontalAlignment::center, 0, std::move(rows))) |
           ui::multilineTextAlignment(gfx::TextAlignment::center) | ui::foregroundColor(gfx::Color::white()) |
           ui::padding(30) | ui::frame(ui::FlexibleFrame{.maxWidth = 312}) |
           ui::background(ui::Rectangle().fill(gradient) | ui::ignoresSafeArea()) |
           cornerRadiusStyle(UIRectCorner::allCorners(), false) | ui::padding(15) |
           transitionAnimation(TransitionAnimationConfig::opacity(0, 1, snappyEaseOut(0.3))
                                   .withOffset({0, 35}, {0, 0}, snappyEaseOut(0.6))) |
           onFirstAppear(
               [play = *playHaptic, event = vm.appearHaptic] { return playAppearHaptic(play, event); }) |
           ui::id(ui::ViewId(vm.id.uuidString()));
}

ui::Modifier alert(AlertPtr alert) {
    std::optional<AlertPtr> item;
    if (alert) item = alert;
    return modalOverlay<AlertPtr>(
        item, true, [] {}, alertTransition(), [](const AlertPtr& a) { return ui::AnyView(AlertView{a}); });
}

namespace {

// The requests handed up, oldest first.
struct AlertRequests {
    std::vector<ui::Binding<AlertPtr>> entries;
};

struct AlertPresentationContextModifier {
    ui::AnyView content;
    ui::State<AlertRequests> alertsStack{};
    ui::State<AlertPtr> alert{nullptr};

    ui::AnyView body() const {
        AlertPresentationContext context{[stack = alertsStack, shown = alert](ui::Binding<AlertPtr> binding) {
            // No check for a binding already in the stack: one replaced by another alert stands twice,
            // and both entries drop out once it is cleared.
            AlertRequests next;
            for (const auto& entry : stack.get().entries)
                if (entry.get()) next.entries.push_back(entry);
            if (binding.get()) next.entries.push_back(binding);
            shown.set(next.entries.empty() ? nullptr : next.entries.back().get());
            stack.set(std::move(next));
        }};
        ui::AnyView overlay = ui::EmptyView{};
        if (*alert)
            overlay = ui::AnyView(ModalContainerView(
                          true, [] {}, AlertView{*alert})) |
                      ui::transition(alertTransition());
        return content | ui::environment<AlertPresentationContextKey>(context) |
               ui::overlay(ui::AnyView(ui::ZStack{overlay}));
    }
};

std::optional<platform::UUID> idOf(const AlertPtr& alert) {
    if (!alert) return std::nullopt;
    return alert->id;
}

struct AlertModifier {
    ui::AnyView content;
    ui::Binding<AlertPtr> alert;
    ui::Environment<AlertPresentationContextKey> alertPresenter{};

    ui::AnyView body() const {
        auto update = [presenter = *alertPresenter, binding = alert] { presenter.updateAlert(binding); };
        return content | ui::onAppear(update) |
               ui::onChange<std::optional<platform::UUID>>(idOf(alert.get()),
                                                           [update](const auto&, const auto&) { update(); }) |
               ui::onDisappear([update, binding = alert] {
                   binding.set(nullptr);
                   update();
               });
    }
};

}  // namespace

ui::Modifier alertPresentationContext() {
    return ui::Modifier([](ui::AnyView content) {
        return ui::AnyView(AlertPresentationContextModifier{std::move(content)});
    });
}

ui::Modifier presentAlert(ui::Binding<AlertPtr> alert) {
    return ui::Modifier([alert](ui::AnyView content) {
        return ui::AnyView(AlertModifier{std::move(content), alert});
    });
}

}  // namespace mirevan
