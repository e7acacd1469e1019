#include <Mirevan/GeneralEntities/Auth/SignUpStepViews.h>

#include <Mirevan/Services/Application/Localized.h>

#include <MirevanUIKit/ActionButtons.h>
#include <MirevanUIKit/AppTheme.h>
#include <MirevanUIKit/NavigationBarConfig.h>
#include <MirevanUIKit/StyleModifiers.h>
#include <MirevanUIKit/Toast.h>
#include <Runtime/Clock.h>
#include <Runtime/DispatchQueue.h>
#include <UI/UI.h>

#include <limits>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

constexpr double kStepUnbounded = std::numeric_limits<double>::infinity();
const gfx::Color kNameReasonRed = gfx::Color::rgb(1.0, 0.2706, 0.2706);

ui::Modifier fillStep(ui::Alignment alignment) {
    return ui::frame(
        ui::FlexibleFrame{.maxWidth = kStepUnbounded, .maxHeight = kStepUnbounded, .alignment = alignment});
}

platform::Task<void> continueStepWithName(ui::FocusState<bool> focus,
                                          std::shared_ptr<UserNameSetupViewModel> model) {
    focus.set(false);
    try {
        auto waiting = platform::sleep(UserNameSetupView::kKeyboardCloseDelay);
        co_await std::move(waiting);
    } catch (const platform::CancellationError&) {
    }
    co_await platform::switchTo(platform::DispatchQueue::main());
    auto submitting = model->submit();
    co_await std::move(submitting);
}

platform::Task<void> continueStepWithPronoun(ui::State<bool> inProgress,
                                             std::shared_ptr<PronounsViewModel> model) {
    inProgress.set(true);
    auto continuing = model->continueWithSelection();
    co_await std::move(continuing);
    co_await platform::switchTo(platform::DispatchQueue::main());
    inProgress.set(false);
}

ui::AnyView stepContinueButton(const std::string& key, std::function<platform::Task<void>()> action,
                               bool enabled, const std::string& identifier) {
    return AsyncActionButton(true, std::move(action),
                             [title = localized(key)] { return ui::AnyView(ui::Text(title)); }) |
           AppTheme::Buttons::Styles::primary(AppTheme::Buttons::ButtonSize::L) | ui::disabled(!enabled) |
           ui::accessibilityIdentifier(identifier);
}

}  // namespace

ui::AnyView UserNameSetupView::body() const {
    const auto model = viewModel.get();
    const auto reason = model->validationError.value();
    ui::Binding<std::string> name([model] { return model->userName.value(); },
                                  [model](std::string text) { model->userName = std::move(text); });
    std::vector<ui::AnyView> upper;
    upper.push_back(ui::TextField(localized("onboarding_user_name_enter_your_name"), name) |
                    ui::font(appFont(FontFactory::FontType::panagram, 28)) |
                    ui::foregroundColor(gfx::Color::white()) |
                    ui::multilineTextAlignment(gfx::TextAlignment::center) | ui::frame(std::nullopt, 32) |
                    ui::focused(isNameFocused.binding()) | ui::accessibilityIdentifier("authField.name"));
    if (reason)
        upper.push_back(ui::Text(*reason) |
                        AppTheme::Typography::text({FontFactory::FontType::moderat, 14, 16}, kNameReasonRed) |
                        ui::transition(ui::Transition::opacity()) |
                        ui::accessibilityIdentifier("userName.error"));
    auto button = stepContinueButton(
        "onboarding_sign_up_continue",
        [focus = isNameFocused, model] { return continueStepWithName(focus, model); },
        !model->userName.value().empty(), "userName.continue");
    return ui::AnyView(ui::ZStack(
               {ui::AnyView(ui::VStack(ui::HorizontalAlignment::center, 15, std::move(upper))) |
                    ui::padding(ui::Edge::top, 65) | ui::padding(ui::EdgeSet::horizontal(), 30) |
                    fillStep(ui::Alignment::top()),
                std::move(button) | ui::padding(ui::Edge::bottom, 15) |
                    ui::padding(ui::EdgeSet::horizontal(), 30) | fillStep(ui::Alignment::bottom())})) |
           navigationBarConfig(false, {*title}) | toast(model->errorToast.value()) |
           ui::onAppear([focus = isNameFocused] { focus.set(true); }) |
           // A new reason brings the keyboard back; the same reason again leaves it closed.
           ui::onChange<std::optional<std::string>>(reason,
                                                    [focus = isNameFocused](const auto&, const auto& now) {
                                                        if (now) focus.set(true);
                                                    }) |
           ui::accessibilityIdentifier("userNameScreen");
}

ui::AnyView PronounsView::body() const {
    const auto model = viewModel.get();
    const auto titles = model->pronounTitles();
    const int selected = model->selectedItemIndex.value();
    std::vector<ui::AnyView> rows;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const bool isSelected = int(i) == selected;
        auto row = ui::Text(titles[i]) |
                   AppTheme::Typography::text(AppTheme::Typography::panagram20(),
                                              gfx::Color::white().opacity(isSelected ? 1.0 : 0.4)) |
                   ui::frame(ui::FlexibleFrame{.maxWidth = kStepUnbounded, .minHeight = 44});
        if (isSelected)
            row = std::move(row) |
                  ui::background(ui::AnyView(ui::RoundedRectangle(12) |
                                             ui::foregroundColor(gfx::Color::black().opacity(0.25))));
        rows.push_back(std::move(row) | ui::onTapGesture([model, i] { model->selectedItemIndex = int(i); }) |
                       ui::accessibilityIdentifier("pronoun." + std::to_string(i)));
    }
    auto wheel = ui::AnyView(ui::VStack(ui::HorizontalAlignment::center, 8, std::move(rows))) |
                 ui::frame(std::nullopt, 300) | ui::padding(ui::EdgeSet::horizontal(), 30) |
                 ui::allowsHitTesting(!*isContinueInProgress) | fillStep(ui::Alignment::center()) |
                 ui::ignoresSafeArea();
    auto button = stepContinueButton(
        "onboarding_sign_up_create_an_account",
        [progress = isContinueInProgress, model] { return continueStepWithPronoun(progress, model); }, true,
        "pronouns.createAccount");
    return ui::AnyView(ui::ZStack({std::move(wheel), std::move(button) | ui::padding(ui::Edge::bottom, 15) |
                                                         ui::padding(ui::EdgeSet::horizontal(), 30) |
                                                         fillStep(ui::Alignment::bottom())})) |
           navigationBarConfig(false, {*title}) | ui::accessibilityIdentifier("pronounsScreen");
}

}  // namespace mirevan
