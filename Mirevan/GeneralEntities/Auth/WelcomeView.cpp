#include <Mirevan/GeneralEntities/Auth/WelcomeView.h>

#include <Mirevan/GeneralEntities/DevMenu/DevMenuController.h>
#include <Mirevan/Services/Application/Localized.h>
#include <Mirevan/Services/Language/LanguageService.h>
#include <Mirevan/Utilities/Categories/ImageExtras.h>

#include <Mirevan/GeneralEntities/GeneralViews/VideoPlayerView.h>
#include <MirevanUIKit/AppTheme.h>
#include <MirevanUIKit/AppearanceModifiers.h>
#include <MirevanUIKit/ResourceImages.h>
#include <MirevanUIKit/TermsAndPolicyLabel.h>
#include <Runtime/Guard.h>
#include <UI/UI.h>

#include <limits>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using AppTheme::Buttons::ButtonSize;

namespace {

constexpr double kWelcomeUnbounded = std::numeric_limits<double>::infinity();
constexpr std::uint32_t kWelcomeGradientColour = 0x203378;
constexpr double kWelcomeGradientHeight = 437;

// Runs one of the model's outputs; nothing while the coordinator has not set them.
std::function<void()> welcomeOutputAction(const std::shared_ptr<WelcomeViewModel>& model,
                                          std::function<void()> WelcomeViewModel::Output::*member) {
    return platform::guard(std::weak_ptr<WelcomeViewModel>(model), [member](WelcomeViewModel& self) {
        if (self.output && (*self.output).*member) ((*self.output).*member)();
    });
}

ui::AnyView welcomeChoice(const std::string& key, std::function<void()> action, ui::Modifier style,
                          const std::string& identifier) {
    return ui::Button(localized(key), std::move(action)) | std::move(style) |
           ui::frame(ui::FlexibleFrame{.maxWidth = kWelcomeUnbounded}) |
           ui::accessibilityIdentifier(identifier);
}

std::string welcomeLanguageTitle(Language language, bool preview) {
    if (language == Language::japanese) return localized("onboarding_sign_up_oauth_japan_preview");
    return localized(preview ? "onboarding_sign_up_oauth_english_preview"
                             : "onboarding_sign_up_oauth_english");
}

}  // namespace

ui::AnyView WelcomeActionsView::body() const {
    const auto model = viewModel.get();
    const std::weak_ptr<WelcomeViewModel> weak = model;
    std::vector<ui::AnyView> choices;
    if (!model->isActionsListExpanded.value()) {
        choices.push_back(
            welcomeChoice("onboarding_sign_up_oauth_apple",
                          welcomeOutputAction(model, &WelcomeViewModel::Output::onContinueWithApple),
                          AppTheme::Buttons::Styles::primary(ButtonSize::L), "welcome.apple"));
        choices.push_back(welcomeChoice(
            "onboarding_sign_up_oauth_other",
            platform::guard(weak,
                            [](WelcomeViewModel& self) {
                                ui::withAnimation(ui::Animation::defaultAnimation(),
                                                  [&self] { self.isActionsListExpanded = true; });
                            }),
            AppTheme::Buttons::Styles::secondary(ButtonSize::L), "welcome.otherOptions"));
    } else {
        choices.push_back(
            welcomeChoice("onboarding_sign_up_oauth_apple",
                          welcomeOutputAction(model, &WelcomeViewModel::Output::onContinueWithApple),
                          AppTheme::Buttons::Styles::secondary(ButtonSize::L), "welcome.apple"));
        choices.push_back(
            welcomeChoice("onboarding_sign_up_oauth_google",
                          welcomeOutputAction(model, &WelcomeViewModel::Output::onContinueWithGoogle),
                          AppTheme::Buttons::Styles::secondary(ButtonSize::L), "welcome.google"));
        choices.push_back(
            welcomeChoice("onboarding_sign_up_oauth_email",
                          welcomeOutputAction(model, &WelcomeViewModel::Output::onContinueWithEmail),
                          AppTheme::Buttons::Styles::secondary(ButtonSize::L), "welcome.email"));
    }
    const auto language = model->currentLanguage.value();
    auto stack = ui::AnyView(ui::VStack(
        ui::HorizontalAlignment::center, 0,
        {ui::AnyView(ui::Image::named("mirevan_logo_v2", platform::Bundle::main()).resizable()) |
             ui::aspectRatio(std::nullopt, ui::ContentMode::fit) | ui::frame(std::nullopt, 84) |
             ui::onTapGesture([] { DevMenuController::shared()->showMenu(); }) |
             ui::padding(ui::Edge::top, 16) |
             ui::frame(ui::FlexibleFrame{.maxHeight = kWelcomeUnbounded, .alignment = ui::Alignment::top()}) |
             ui::accessibilityIdentifier("welcome.logo"),
         ui::Text(localized("onboarding_welcome_screen_title")) |
             ui::multilineTextAlignment(gfx::TextAlignment::center) |
             AppTheme::Typography::text({FontFactory::FontType::panagram, 36, 36}, gfx::Color::white()) |
             ui::padding(gfx::EdgeInsets{0, 16, 30, 16}),
         ui::Text(localized("onboarding_sign_up_oauth_desc")) |
             ui::multilineTextAlignment(gfx::TextAlignment::center) |
             AppTheme::Typography::text(AppTheme::Typography::panagram14(),
                                        gfx::Color::white().opacity(0.8)) |
             ui::padding(ui::Edge::bottom, 15),
         ui::AnyView(ui::VStack(ui::HorizontalAlignment::center, 10, std::move(choices))) |
             ui::padding(ui::Edge::bottom, 15),
         ui::AnyView(TermsAndPolicyLabel{}) | ui::id(ui::ViewId(std::to_string(int(language))))}));

    ui::AnyView picker = ui::EmptyView{};
    if (const auto languages = model->availableLanguages()) {
        std::vector<ui::AnyView> rows;
        rows.push_back(ui::Button(welcomeLanguageTitle(language, true),
                                  [expanded = isLanguagePickerExpanded] { expanded.set(!*expanded); }) |
                       ui::buttonStyle(ui::PlainButtonStyle{}) |
                       AppTheme::Typography::text(AppTheme::Typography::panagram14(), gfx::Color::white()) |
                       ui::padding(gfx::EdgeInsets{10, 15, 10, 8}) |
                       ui::accessibilityIdentifier("welcome.language"));
        if (*isLanguagePickerExpanded) {
            for (const auto option : *languages) {
                rows.push_back(
                    ui::Button(welcomeLanguageTitle(option, false),
                               [model, option, expanded = isLanguagePickerExpanded] {
                                   expanded.set(false);
                                   model->chooseLanguage(option);
                               }) |
                    ui::buttonStyle(ui::PlainButtonStyle{}) |
                    AppTheme::Typography::text(AppTheme::Typography::panagram14(), gfx::Color::white()) |
                    ui::padding(gfx::EdgeInsets{6, 15, 6, 8}) |
                    ui::accessibilityIdentifier("welcome.language." + std::to_string(int(option))));
            }
        }
        picker = ui::AnyView(ui::VStack(ui::HorizontalAlignment::leading, 0, std::move(rows))) |
                 ui::padding(gfx::EdgeInsets{15, 15, 0, 15}) |
                 ui::frame(ui::FlexibleFrame{.maxWidth = kWelcomeUnbounded,
                                             .maxHeight = kWelcomeUnbounded,
                                             .alignment = ui::Alignment::topLeading()});
    }
    auto view = std::move(stack) | ui::animation(ui::Animation::defaultAnimation(), int(language)) |
                ui::padding(ui::EdgeSet::horizontal(), 30) |
                ui::frame(ui::FlexibleFrame{.maxHeight = kWelcomeUnbounded}) |
                ui::overlay(std::move(picker)) | ui::padding(ui::Edge::bottom, 15);
    // The overlay is always there (empty without an alert), so an alert's coming changes nothing
    // beneath it: the views below and their tasks stay as they are.
    auto alert = model->languageSetAlert.value();
    return std::move(view) |
           ui::overlay(alert ? ui::AnyView(AlertView{alert}) : ui::AnyView(ui::EmptyView{}));
}

ui::AnyView WelcomeView::body() const {
    const auto model = viewModel.get();
    // The clip is always shipped; without it the screen keeps its still (or the plain backdrop).
    ui::AnyView backdrop = ui::Color(gfx::Color::hex(kWelcomeGradientColour));
    const auto video = urlForFileName(platform::Bundle::main(), "start_screen.mp4");
    auto still = bundleImage("start_screen_static", "jpg");
    if (video) {
        backdrop = ui::AnyView(VideoPlayerView{VideoPlayerView::PlayerState::playing,
                                               {*video, std::move(still)},
                                               true,
                                               platform::media::ActionAtItemEnd::advance,
                                               {}}) |
                   ui::accessibilityIdentifier("welcome.video");
    } else if (still) {
        backdrop = ui::AnyView(ui::Image(still->image()).resizable()) |
                   ui::aspectRatio(std::nullopt, ui::ContentMode::fill);
    }
    const gfx::Color shade = gfx::Color::hex(kWelcomeGradientColour);
    auto gradient = ui::AnyView(ui::LinearGradientView(gfx::LinearGradient{
                        gfx::Gradient({{shade.opacity(0), 0}, {shade, 1}}), {0.5, 0}, {0.5, 1}})) |
                    ui::ignoresSafeArea() | ui::frame(std::nullopt, kWelcomeGradientHeight);
    return ui::AnyView(ui::ZStack(ui::Alignment::center(),
                                  {std::move(backdrop) | ui::ignoresSafeArea(),
                                   ui::AnyView(ui::EmptyView{}) |
                                       ui::frame(ui::FlexibleFrame{.maxWidth = kWelcomeUnbounded,
                                                                   .maxHeight = kWelcomeUnbounded,
                                                                   .alignment = ui::Alignment::bottom()}) |
                                       ui::overlay(std::move(gradient), ui::Alignment::bottom()),
                                   ui::AnyView(WelcomeActionsView{model}) |
                                       ui::frame(ui::FlexibleFrame{.maxWidth = kWelcomeUnbounded,
                                                                   .maxHeight = kWelcomeUnbounded})})) |
           onFirstAppear([weak = std::weak_ptr<WelcomeViewModel>(model)]() -> platform::Task<void> {
               if (const auto self = weak.lock()) self->onAppear();
               co_return;
           }) |
           ui::accessibilityIdentifier("welcomeScreen");
}

}  // namespace mirevan
