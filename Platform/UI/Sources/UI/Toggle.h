#pragma once

#include <UI/Binding.h>
#include <UI/Environment.h>
#include <UI/Modifiers.h>

#include <memory>
#include <string>

namespace platform::ui {

// What a toggle style draws from: the toggle's label and its value, which the style writes on a tap.
struct ToggleStyleConfiguration {
    AnyView label;
    Binding<bool> isOn;
};

// Draws toggles and decides which touches flip them.
class ToggleStyle {
public:
    virtual ~ToggleStyle() = default;
    virtual AnyView makeBody(const ToggleStyleConfiguration& configuration) const = 0;
};

// The label, then a 51 × 31 switch at the trailing end: green with the knob at the trailing end when
// on, grey with it at the leading end when off. A tap on the switch flips it.
class DefaultToggleStyle final : public ToggleStyle {
public:
    AnyView makeBody(const ToggleStyleConfiguration& configuration) const override;
};

struct ToggleStyleKey {
    using Value = std::shared_ptr<const ToggleStyle>;
    static Value defaultValue();
};

Modifier toggleStyle(std::shared_ptr<const ToggleStyle> style);
template <std::derived_from<ToggleStyle> S>
Modifier toggleStyle(S style) {
    return toggleStyle(std::make_shared<const S>(std::move(style)));
}

// An on/off control over a binding, drawn by the environment's toggle style. Disabled (see
// `disabled`), its style's writes are ignored.
struct Toggle {
    Toggle(AnyView label, Binding<bool> isOn) : label(std::move(label)), isOn(std::move(isOn)) {}
    Toggle(std::string title, Binding<bool> isOn);

    AnyView label;
    Binding<bool> isOn;

    AnyView body() const;

    Environment<ToggleStyleKey> style{};
    Environment<IsEnabledKey> isEnabled{};
};

}  // namespace platform::ui
