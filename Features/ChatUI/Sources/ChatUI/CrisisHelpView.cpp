#include <ChatUI/CrisisHelpView.h>

#include <Analytics/Analytics.h>
#include <CommonAssets/L10n.h>
#include <MirevanUIKit/AppTheme.h>
#include <MirevanUIKit/Blur.h>
#include <MirevanUIKit/CloseButton.h>
#include <MirevanUIKit/NavigationBarInstallation.h>
#include <MirevanUIKit/StyleModifiers.h>

#include <UI/UI.h>

#include <algorithm>
#include <cctype>
#include <limits>

namespace mirevan::ChatUI {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

CrisisHelpViewModel::CrisisHelpViewModel(std::string textButtonTitle, std::string callButtonTitle,
                                         std::string hotlineButtonTitle, std::string phoneNumber,
                                         platform::URL hotlineURL, platform::URL chatURL, Output output)
    : textButtonTitle_(std::move(textButtonTitle)),
      callButtonTitle_(std::move(callButtonTitle)),
      hotlineButtonTitle_(std::move(hotlineButtonTitle)),
      phoneNumber_(std::move(phoneNumber)),
      hotlineURL_(std::move(hotlineURL)),
      chatURL_(std::move(chatURL)),
      output_(std::move(output)) {}

void CrisisHelpViewModel::close() {
    if (output_.onClose) output_.onClose();
}

std::optional<platform::URL> CrisisHelpView::callURL(std::string_view phoneNumber) {
    std::string digits;
    for (char c : phoneNumber)
        if (c != '-') digits.push_back(c);
    const bool dialable = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '*' || c == '#';
    });
    if (!dialable) return std::nullopt;
    return platform::URL::parse("tel://" + digits);
}

std::optional<platform::URL> CrisisHelpView::webURL(const platform::URL& url) {
    std::string scheme = url.scheme();
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (scheme != "http" && scheme != "https") return std::nullopt;
    return url;
}

ui::AnyView CrisisHelpView::body() const {
    using namespace ui;
    auto model = viewModel;
    auto open = openURL.get();
    const auto& strings = L10n::current();
    const double infinity = std::numeric_limits<double>::infinity();

    auto track = [](const char* event) { Analytics::track(event, AnalyticsEventProperties{}); };
    auto openChat = [model, open, track] {
        track("Need help - Lifeline chat clicked");
        if (auto url = webURL(model->chatURL())) open(*url);
    };
    auto callHotline = [model, open, track] {
        track("Need help - Hotline called");
        if (auto url = callURL(model->phoneNumber())) open(*url);
    };
    auto openHotlineWebsite = [model, open, track] {
        track("Need help - Website clicked");
        if (auto url = webURL(model->hotlineURL())) open(*url);
    };

    AnyView heading =
        VStack(HorizontalAlignment::center, 15,
               {Text(strings.mainScreenHelpOpt1Title()) | fontStyle(FontFactory::FontType::panagram, 36, 36) |
                    foregroundColorStyle(gfx::Color::white()),
                Text(strings.mainScreenHelpOpt1Desc()) | fontStyle(FontFactory::FontType::moderat, 14, 18) |
                    foregroundColorStyle(gfx::Color::white())});
    AnyView buttons = VStack(HorizontalAlignment::center, 15,
                             {Button(model->textButtonTitle(), openChat) |
                                  AppTheme::Buttons::Styles::secondary(AppTheme::Buttons::ButtonSize::L) |
                                  accessibilityIdentifier("crisisHelp.chat"),
                              Button(model->callButtonTitle(), callHotline) |
                                  AppTheme::Buttons::Styles::primary(AppTheme::Buttons::ButtonSize::L) |
                                  accessibilityIdentifier("crisisHelp.call")});
    AnyView upper = VStack(HorizontalAlignment::center, 30, {heading, buttons}) |
                    frame(FlexibleFrame{.maxHeight = infinity});
    AnyView lower =
        VStack(HorizontalAlignment::center, 20,
               {Text(strings.mainScreenHelpOpt1Else()) | fontStyle(FontFactory::FontType::panagram, 14, 18) |
                    foregroundColorStyle(gfx::Color::white()),
                Button(model->hotlineButtonTitle(), openHotlineWebsite) |
                    AppTheme::Buttons::Styles::secondary(AppTheme::Buttons::ButtonSize::L) |
                    accessibilityIdentifier("crisisHelp.hotline")});
    AnyView content =
        VStack(HorizontalAlignment::center, 0, {upper, lower}) | padding(EdgeInsets{0, 30, 5, 30}) |
        multilineTextAlignment(gfx::TextAlignment::center) | frame(FlexibleFrame{.maxWidth = infinity}) |
        navigationBar(false, NavigationBarLeading(), EmptyView{},
                      NavigationBarTrailing(CloseButton([model] { model->close(); }).navigationBarItem()));
    return ZStack(Alignment::center(), {Blur{BlurStyle::defaultStyle()} | ignoresSafeArea(), content}) |
           accessibilityIdentifier("crisisHelp");
}

}  // namespace mirevan::ChatUI
