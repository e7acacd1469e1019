#include <MirevanUIKit/BlurredPopupDetents.h>

#include <UI/Preferences.h>

#include <charconv>

namespace mirevan {

namespace ui = platform::ui;
using Detent = BlurredPopupPresentationDetent;

std::string decimalText(double value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, error == std::errc() ? end : buffer);
    if (text.find_first_of(".eni") == std::string::npos) text += ".0";
    return text;
}

Detent Detent::relative(double fraction) {
    return Detent(Identifier<Detent>("relative_" + decimalText(fraction)),
                  [fraction](double height) { return fraction * height; });
}

Detent Detent::absolute(double height) {
    return Detent(Identifier<Detent>("absolute_" + decimalText(height)), [height](double) { return height; });
}

Detent Detent::large() {
    return relative(1.0);
}

BlurredPopupPresentationDetentsPreference::Value BlurredPopupPresentationDetentsPreference::defaultValue() {
    return {Detent::large(), Detent::relative(0.5)};
}

ui::Modifier blurredPopupPresentationDetents(std::vector<Detent> detents) {
    return ui::preference<BlurredPopupPresentationDetentsPreference>(std::move(detents));
}

ui::Modifier blurredPopupTransitionsToFullScreen(bool transitions) {
    return ui::preference<BlurredPopupTransitionsToFullScreenPreference>(transitions);
}

ui::Modifier blurredPopupScrollToTopRequiredOffset(std::optional<double> offset) {
    return ui::preference<BlurredPopupScrollToTopRequiredOffsetPreference>(offset);
}

ui::Modifier blurredPopupContentFade(std::optional<FadedEdgeMask::Configuration> fade) {
    return ui::preference<BlurredPopupContentFadePreference>(std::move(fade));
}

}  // namespace mirevan
