#pragma once

#include <UI/Environment.h>
#include <UI/Modifiers.h>
#include <UI/State.h>

#include <functional>
#include <memory>
#include <string>

namespace platform::ui {

// What a button style draws from: the button's label and whether a finger is on it now.
struct ButtonStyleConfiguration {
    AnyView label;
    bool isPressed = false;
};

// Draws buttons: `makeBody` turns the label and the pressed state into the button's look. A style
// that wants to know whether the button is enabled reads `IsEnabledKey` in its body.
class ButtonStyle {
public:
    virtual ~ButtonStyle() = default;
    virtual AnyView makeBody(const ButtonStyleConfiguration& configuration) const = 0;
};

// The label in the tint colour, faded while pressed and grey while disabled.
class DefaultButtonStyle final : public ButtonStyle {
public:
    static constexpr double kPressedOpacity = 0.2;
    AnyView makeBody(const ButtonStyleConfiguration& configuration) const override;
};

// The label as it is, dimmed while pressed.
class PlainButtonStyle final : public ButtonStyle {
public:
    static constexpr double kPressedOpacity = 0.75;
    AnyView makeBody(const ButtonStyleConfiguration& configuration) const override;
};

struct ButtonStyleKey {
    using Value = std::shared_ptr<const ButtonStyle>;
    static Value defaultValue();
};

// Styles the buttons below.
Modifier buttonStyle(std::shared_ptr<const ButtonStyle> style);
template <std::derived_from<ButtonStyle> S>
Modifier buttonStyle(S style) {
    return buttonStyle(std::make_shared<const S>(std::move(style)));
}

// What a primitive button style builds from: the label and the call that runs the button's action.
struct PrimitiveButtonStyleConfiguration {
    AnyView label;
    std::function<void()> trigger;
};

// Takes a button over whole: `makeBody` decides how the label is shown and which touches run
// `trigger` (a button style below is not consulted). A disabled button's trigger does nothing.
class PrimitiveButtonStyle {
public:
    virtual ~PrimitiveButtonStyle() = default;
    virtual AnyView makeBody(const PrimitiveButtonStyleConfiguration& configuration) const = 0;
};

struct PrimitiveButtonStyleKey {
    using Value = std::shared_ptr<const PrimitiveButtonStyle>;
    static Value defaultValue() { return nullptr; }
};

Modifier primitiveButtonStyle(std::shared_ptr<const PrimitiveButtonStyle> style);
template <std::derived_from<PrimitiveButtonStyle> S>
Modifier primitiveButtonStyle(S style) {
    return primitiveButtonStyle(std::make_shared<const S>(std::move(style)));
}

// A control that runs its action when a touch that began on it is lifted on it. It is pressed while
// the finger is on it (or near it: leaving by more than kPressMargin releases it, coming back presses
// it again), and stops being pressed when a scroll view or another gesture takes the touch over.
// Disabled (see `disabled`), it takes no touches and the style draws it so.
struct Button {
    static constexpr double kPressMargin = 70;

    Button(AnyView label, std::function<void()> action)
        : label(std::move(label)), action(std::move(action)) {}
    Button(std::string title, std::function<void()> action);

    AnyView label;
    std::function<void()> action;

    AnyView body() const;

    State<bool> isPressed{false};
    Environment<ButtonStyleKey> style{};
    Environment<PrimitiveButtonStyleKey> primitiveStyle{};
    Environment<IsEnabledKey> isEnabled{};
};

}  // namespace platform::ui
