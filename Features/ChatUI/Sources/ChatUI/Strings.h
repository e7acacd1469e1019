#pragma once

#include <string>

namespace mirevan::ChatUI::Strings {

// Each entry reads the app's shared texts anew (the current language's table, else the English one).
std::string connecting();

namespace ChatInputBar {
std::string startTyping();
}  // namespace ChatInputBar

namespace AdvancedAI {
std::string tutorialMessage();
namespace Popup {
std::string title(const std::string& name);
std::string description(const std::string& name);
std::string backButton();
std::string buyButtonTitle(const std::string& price);
// The singular text for exactly one message, the plural one for any other count (0 included).
std::string buyButtonDescription(int messages);
}  // namespace Popup
}  // namespace AdvancedAI

namespace AdvancedAIPrompts {
std::string listTitle();
std::string hintDescription();
std::string promoSkip();
}  // namespace AdvancedAIPrompts

}  // namespace mirevan::ChatUI::Strings
