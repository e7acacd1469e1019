#include <HomeScreenUI/HomeScreenView.h>

#include <CommonAssets/L10n.h>
#include <MirevanUIKit/AppTheme.h>
#include <UI/Animation.h>
#include <UI/Button.h>
#include <UI/Lists.h>
#include <UI/Modifiers.h>
#include <UI/NodeAnimator.h>
#include <UI/Shapes.h>
#include <UI/Stacks.h>
#include <UI/Text.h>
#include <UI/Transition.h>

#include <limits>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

constexpr double kHomeUnbounded = std::numeric_limits<double>::infinity();

ui::AnyView homeNavigationButton(const HomeScreenNavigationItem& item) {
    auto dot = ui::Circle().fill(gfx::Color::hex(0xFF5A5A)) | ui::frame(8, 8) |
               ui::accessibilityIdentifier("home.navigation." + item.icon + ".dot");
    auto label =
        ui::VStack(ui::HorizontalAlignment::center, 6,
                   {ui::Text(item.title) | ui::font(gfx::Font::system(12, gfx::FontWeight::medium)) |
                    ui::foregroundColor(gfx::Color::white())}) |
        ui::padding(ui::EdgeInsets{12, 4, 12, 4}) | ui::frame(ui::FlexibleFrame{.maxWidth = kHomeUnbounded}) |
        ui::background(ui::RoundedRectangle(16, gfx::RoundedCornerStyle::continuous)
                           .fill(gfx::Color::white().opacity(0.18))) |
        ui::overlay(item.hasNotification ? ui::AnyView(dot | ui::padding(6)) : ui::AnyView(ui::EmptyView{}),
                    ui::Alignment::topTrailing());
    return ui::Button(ui::AnyView(label), item.action) | ui::buttonStyle(ui::PlainButtonStyle{}) |
           ui::accessibilityIdentifier("home.navigation." + item.icon);
}

}  // namespace

ui::AnyView HomeScreenNavigationPanel::body() const {
    std::vector<ui::AnyView> buttons;
    for (const auto& item : items) buttons.push_back(homeNavigationButton(item));
    return ui::HStack(ui::VerticalAlignment::center, 8, std::move(buttons)) |
           ui::accessibilityIdentifier("home.navigationPanel");
}

ui::AnyView HomeScreenMeetBotView::body() const {
    const auto model = viewModel.get();
    const std::weak_ptr<HomeScreenMeetBotViewModelling> weak = model;
    auto skip = ui::Button(L10n::current().mainScreenIntroductionSkip(),
                           [weak] {
                               if (auto self = weak.lock()) self->skip();
                           }) |
                AppTheme::Buttons::Styles::secondary(AppTheme::Buttons::ButtonSize::L) |
                ui::accessibilityIdentifier("home.meet.skip");
    auto meet = ui::Button(L10n::current().mainScreenIntroductionMeetTitle(model->botName()),
                           [weak] {
                               if (auto self = weak.lock()) self->meet();
                           }) |
                AppTheme::Buttons::Styles::primary(AppTheme::Buttons::ButtonSize::L) |
                ui::accessibilityIdentifier("home.meet.meet");
    return ui::VStack(ui::HorizontalAlignment::center, 15, {skip, meet}) |
           ui::padding(ui::EdgeSet::horizontal(), 30) | ui::accessibilityIdentifier("home.meetCard");
}

ui::AnyView HomeScreenView::body() const {
    const auto model = viewModel.get();
    const auto fade = ui::Transition::opacity().animation(ui::Animation::easeInOut(0.25));
    ui::AnyView bottom = ui::EmptyView{};
    if (model->isMeetBotShown().value_or(false)) {
        bottom = ui::AnyView(HomeScreenMeetBotView{model->meetBotViewModel()}) |
                 ui::padding(ui::Edge::bottom, 20) | ui::transition(fade) |
                 ui::id(ui::ViewId("home.bottom.meet"));
    } else if (model->isNavigationShown()) {
        bottom = ui::AnyView(HomeScreenNavigationPanel{model->navigationItems()}) |
                 ui::frame(ui::FlexibleFrame{.maxWidth = kHomeUnbounded}) |
                 ui::padding(ui::EdgeSet::horizontal(), 15) | ui::padding(ui::Edge::bottom, 20) |
                 ui::transition(fade) | ui::id(ui::ViewId("home.bottom.panel"));
    }
    const bool hidden = model->isViewHidden();
    return ui::VStack(ui::HorizontalAlignment::center, 0, {ui::Spacer(), bottom}) |
           ui::frame(ui::FlexibleFrame{.maxWidth = kHomeUnbounded, .maxHeight = kHomeUnbounded}) |
           ui::opacity(hidden ? 0 : 1) | ui::animation(ui::Animation::easeInOut(0.25), hidden) |
           ui::accessibilityIdentifier("home");
}

}  // namespace mirevan
