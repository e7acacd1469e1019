#include <ChatUI/Strings.h>

#include <CommonAssets/L10n.h>

namespace mirevan::ChatUI::Strings {

std::string connecting() {
    return L10n::current().chatScreenToastConnecting();
}

namespace ChatInputBar {
std::string startTyping() {
    return L10n::current().mainScreenStartTyping();
}
}  // namespace ChatInputBar

namespace AdvancedAI {
std::string tutorialMessage() {
    return L10n::current().chatAdvancedAiTutorialMessage();
}
namespace Popup {
std::string title(const std::string& name) {
    return L10n::current().chatAdvancedAiPopupTitle(name);
}
std::string description(const std::string& name) {
    return L10n::current().chatAdvancedAiPopupDescription(name);
}
std::string backButton() {
    return L10n::current().chatAdvancedAiPopupBackButton();
}
std::string buyButtonTitle(const std::string& price) {
    return L10n::current().chatAdvancedAiPopupBuyButtonTitle(price);
}
std::string buyButtonDescription(int messages) {
    if (messages == 1) return L10n::current().chatAdvancedAiPopupBuyButtonOneMessageDescription(messages);
    return L10n::current().chatAdvancedAiPopupBuyButtonManyMessagesDescription(messages);
}
}  // namespace Popup
}  // namespace AdvancedAI

namespace AdvancedAIPrompts {
std::string listTitle() {
    return L10n::current().advancedPromptsListTitle();
}
std::string hintDescription() {
    return L10n::current().advancedPromptsHintDescription();
}
std::string promoSkip() {
    return L10n::current().advancedPromptsPromoSkip();
}
}  // namespace AdvancedAIPrompts

}  // namespace mirevan::ChatUI::Strings
