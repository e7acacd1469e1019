#pragma once

#include <UI/AnyView.h>
#include <UI/Binding.h>
#include <UI/Transition.h>

#include <functional>
#include <string>
#include <string_view>

namespace mirevan::ChatUI {

// The chat's text-entry row: a caller's leading view, the text in the middle and, on the right, the
// caller's trailing view or, while the text holds more than blanks, a send button. Inactive it shows
// a one-line preview that activates the bar when tapped; active, a growing text view whose keyboard
// focus follows `isFocused`. It keeps no state: the caller owns the text, the mode and the focus, and
// clears the text itself on send.
struct ChatInputBar {
    static constexpr double kMinimumHeight = 44;
    static constexpr double kMaximumHeight = 100;

    ChatInputBar(platform::ui::Binding<std::string> text, platform::ui::Binding<bool> isActive,
                 platform::ui::Binding<bool> isFocused, std::function<void()> onSend,
                 const std::function<platform::ui::AnyView()>& leading,
                 const std::function<platform::ui::AnyView()>& trailing);

    platform::ui::Binding<std::string> text;
    platform::ui::Binding<bool> isActive;
    platform::ui::Binding<bool> isFocused;
    std::function<void()> onSend;
    platform::ui::AnyView leading;
    platform::ui::AnyView trailing;

    platform::ui::AnyView body() const;

    // Whether the text offers the send button: anything but blanks and line breaks.
    static bool canSend(std::string_view text);
    // The inactive bar's preview: the first non-empty line, else the placeholder.
    static std::string previewText(std::string_view text);
};

// How the bar's items (its send button, the side buttons of the main-scene bar) come and go: in with a
// springy scale and fade, out by shrinking to half and fading over 0.3 s. Made once, then shared.
namespace ChatInputBarTransitions {
const platform::ui::Transition& itemInsertion();
const platform::ui::Transition& itemRemoval();
}  // namespace ChatInputBarTransitions

}  // namespace mirevan::ChatUI
