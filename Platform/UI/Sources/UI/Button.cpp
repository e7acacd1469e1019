#include <UI/Button.h>

#include <UI/ContentModifier.h>
#include <UI/Gesture.h>
#include <UI/Node.h>
#include <UI/Text.h>

namespace platform::ui {

namespace {

// Follows the touch for a button: pressed while the finger is within reach, the action on a lift
// there. It is recognised only by that lift, so a drag that another gesture claims cancels it.
class ButtonGesture final : public GestureRecognizer {
public:
    Rect frame;  // the button in the window, from the last layout
    std::function<void()> action;
    std::function<void(bool)> setPressed;

    void handle(const PointerEvent& e) override {
        if (isFinished()) return;
        using Kind = PointerEvent::Kind;
        switch (e.kind) {
            case Kind::down:
                if (down_) return;
                down_ = true;
                press(frame.contains(e.location));
                break;
            case Kind::move:
                if (down_) press(reach().contains(e.location));
                break;
            case Kind::up: {
                if (!down_) return;
                down_ = false;
                bool inside = reach().contains(e.location);
                press(false);
                setState(inside ? State::ended : State::failed);
                if (inside && action) {
                    auto run = action;  // the tree may be rebuilt by the action
                    run();
                }
                break;
            }
            case Kind::cancel:
                cancel();
                break;
        }
    }
    void cancel() override {
        down_ = false;
        press(false);
        GestureRecognizer::cancel();
    }
    void reset() override {
        GestureRecognizer::reset();
        down_ = false;
        press(false);
    }

private:
    Rect reach() const { return frame.inset(EdgeInsets::all(-Button::kPressMargin)); }
    void press(bool on) {
        if (on == pressed_) return;
        pressed_ = on;
        if (setPressed) setPressed(on);
    }
    bool down_ = false;
    bool pressed_ = false;
};

// The styled button with its touch handling: one node over the style's body.
class ButtonArea final : public ContentModifier {
public:
    ButtonArea(AnyView body, std::function<void()> action, Binding<bool> pressed, bool enabled)
        : ContentModifier(std::move(body)),
          action_(std::move(action)),
          pressed_(std::move(pressed)),
          enabled_(enabled) {}
    bool makesNode() const override { return true; }
    void mounted(Element& e) const override { e.data() = std::make_shared<ButtonGesture>(); }
    void configureNode(Node& node, Element& e) const override {
        auto* g = std::any_cast<std::shared_ptr<ButtonGesture>>(&e.data());
        if (!g) return;
        auto& gesture = **g;
        gesture.frame = e.frame();
        gesture.action = action_;
        gesture.setPressed = [pressed = pressed_](bool on) { pressed.set(on); };
        if (!enabled_) return;
        node.gestures.push_back(*g);
        // The whole frame takes touches, also where the label draws nothing.
        node.contentShape = gfx::Path::rect(node.bounds());
        node.contentOutline = &gfx::Path::rect;
    }
    void updated(Element& e, const Primitive&) const override {
        // Disabled while pressed: the press ends.
        if (!enabled_ && pressed_.get()) pressed_.set(false);
        (void)e;
    }

private:
    std::function<void()> action_;
    Binding<bool> pressed_;
    bool enabled_;
};

}  // namespace

AnyView DefaultButtonStyle::makeBody(const ButtonStyleConfiguration& c) const {
    struct Body {
        ButtonStyleConfiguration c;
        Environment<IsEnabledKey> isEnabled{};
        Environment<TintColorKey> tintColor{};
        AnyView body() const {
            gfx::Color tint = isEnabled.get() ? tintColor.get().value_or(gfx::Color::blue())
                                              : gfx::Color::gray().opacity(0.6);
            return c.label | foregroundColor(tint) | opacity(c.isPressed ? kPressedOpacity : 1);
        }
    };
    return Body{c};
}

AnyView PlainButtonStyle::makeBody(const ButtonStyleConfiguration& c) const {
    return c.label | opacity(c.isPressed ? kPressedOpacity : 1);
}

ButtonStyleKey::Value ButtonStyleKey::defaultValue() {
    static const auto style = std::make_shared<const DefaultButtonStyle>();
    return style;
}

Modifier buttonStyle(std::shared_ptr<const ButtonStyle> style) {
    return environment<ButtonStyleKey>(std::move(style));
}

Modifier primitiveButtonStyle(std::shared_ptr<const PrimitiveButtonStyle> style) {
    return environment<PrimitiveButtonStyleKey>(std::move(style));
}

Button::Button(std::string title, std::function<void()> action)
    : Button(AnyView(Text(std::move(title))), std::move(action)) {}

AnyView Button::body() const {
    bool enabled = isEnabled.get();
    if (auto primitive = primitiveStyle.get()) {
        std::function<void()> trigger = [] {};
        if (enabled) trigger = action;
        return primitive->makeBody({label, std::move(trigger)});
    }
    AnyView styled = style.get()->makeBody({label, enabled && isPressed.get()});
    return ButtonArea(std::move(styled), action, isPressed.binding(), enabled);
}

}  // namespace platform::ui
