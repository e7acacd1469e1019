#pragma once

#include <MirevanUIKit/HapticEnvironment.h>
#include <MirevanUIKit/NavigationBar.h>

#include <UI/Environment.h>
#include <UI/StandardEnvironment.h>

#include <functional>

namespace mirevan {

// A blurred 34-point square with a cross, or a spinner while work is under way. A tap plays the
// button haptic, then runs the action (also while the spinner shows). Under a disabled subtree the
// cross fades to 0.2 and taps do nothing.
struct CloseButton {
    platform::ui::Environment<platform::ui::IsEnabledKey> isEnabled{};
    platform::ui::Environment<HapticActionEnvironmentKey> playHaptic{};
    std::function<void()> action;
    bool inProgress = false;

    explicit CloseButton(std::function<void()> action, bool inProgress = false)
        : action(std::move(action)), inProgress(inProgress) {}
    platform::ui::AnyView body() const;

    // The button with 15 points above and below, for the bar's leading or trailing side.
    struct NavigationBarItem {
        static constexpr std::uint8_t navigationBarSlots = kNavigationBarLeading | kNavigationBarTrailing;
        platform::ui::AnyView button;
        platform::ui::AnyView body() const;
    };
    NavigationBarItem navigationBarItem() const { return {*this}; }
};

// A blurred square with a left chevron, 34 or 54 points. A tap plays the button haptic, then runs the
// action; under a disabled subtree the whole button fades to 0.2.
struct BackButton {
    enum class Size { medium, large };

    platform::ui::Environment<platform::ui::IsEnabledKey> isEnabled{};
    platform::ui::Environment<HapticActionEnvironmentKey> playHaptic{};
    Size size = Size::medium;
    std::function<void()> action;

    BackButton(Size size, std::function<void()> action) : size(size), action(std::move(action)) {}
    platform::ui::AnyView body() const;

    // The button with 15 points above and below, for the bar's leading side only.
    struct NavigationBarItem {
        static constexpr std::uint8_t navigationBarSlots = kNavigationBarLeading;
        platform::ui::AnyView button;
        platform::ui::AnyView body() const;
    };
    NavigationBarItem navigationBarItem() const { return {*this}; }
};

}  // namespace mirevan
