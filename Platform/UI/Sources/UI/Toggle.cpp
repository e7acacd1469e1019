#include <UI/Toggle.h>

#include <UI/Shapes.h>
#include <UI/Stacks.h>
#include <UI/Text.h>

namespace platform::ui {

AnyView DefaultToggleStyle::makeBody(const ToggleStyleConfiguration& c) const {
    bool on = c.isOn.get();
    AnyView knob = Circle().fill(gfx::Color::white()) | frame(27, 27) | padding(2);
    AnyView track = Capsule().fill(on ? gfx::Color::green() : gfx::Color::gray().opacity(0.3));
    AnyView control = ZStack(on ? Alignment::trailing() : Alignment::leading(), {track, knob}) |
                      frame(51, 31) | onTapGesture([isOn = c.isOn] { isOn.set(!isOn.get()); });
    return HStack(VerticalAlignment::center, std::nullopt, {c.label, Spacer(), control});
}

ToggleStyleKey::Value ToggleStyleKey::defaultValue() {
    static const auto style = std::make_shared<const DefaultToggleStyle>();
    return style;
}

Modifier toggleStyle(std::shared_ptr<const ToggleStyle> style) {
    return environment<ToggleStyleKey>(std::move(style));
}

Toggle::Toggle(std::string title, Binding<bool> isOn)
    : Toggle(AnyView(Text(std::move(title))), std::move(isOn)) {}

AnyView Toggle::body() const {
    Binding<bool> value = isOn;
    if (!isEnabled.get()) value = Binding<bool>([value] { return value.get(); }, [](bool) {});
    return style.get()->makeBody({label, value});
}

}  // namespace platform::ui
