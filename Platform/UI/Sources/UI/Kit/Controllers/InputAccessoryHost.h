#pragma once

#include <UI/Keyboard.h>
#include <UI/Kit/UIWindow.h>

#include <memory>

namespace platform::ui {

// The keyboard's host view in a window: it holds the input accessory view of the active responder
// right above the keyboard (docked at the bottom of the safe area while the keyboard is hidden) and
// moves with the keyboard over the keyboard's own duration, so that an accessory view that watches
// its superview's frame sees every step. The accessory comes from the window's first responder or,
// for a controller that takes the keyboard's accessory slot itself, from `setActiveResponder`.
class InputAccessoryHost {
public:
    InputAccessoryHost(UIWindow& window, Keyboard& keyboard);
    ~InputAccessoryHost();
    InputAccessoryHost(const InputAccessoryHost&) = delete;
    InputAccessoryHost& operator=(const InputAccessoryHost&) = delete;

    // A responder whose accessory shows even without being the window's first responder (a screen
    // controller); null to follow the first responder alone.
    void setActiveResponder(UIResponder* responder);
    // Picks up the current responder's accessory view and places the host (after a focus change).
    void reloadInputViews();

    // Null while no accessory is shown.
    const std::shared_ptr<UIView>& hostView() const { return host_; }

private:
    void keyboardWillMove(const KeyboardNotification& n);
    Rect hostFrame(double keyboardTop) const;
    UIResponder* responder() const;

    UIWindow& window_;
    Keyboard& keyboard_;
    std::uint64_t token_ = 0;
    UIResponder* activeResponder_ = nullptr;
    std::shared_ptr<UIView> host_;
    std::shared_ptr<UIView> accessory_;
};

}  // namespace platform::ui
