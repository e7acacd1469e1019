#pragma once

#include <UI/Kit/UITouch.h>

#include <memory>

namespace platform::ui {

class UIView;

// Something that handles events: touches go up the responder chain (a view, its controller, its
// superview… the window) until one handles them; the first responder receives typed text.
class UIResponder {
public:
    virtual ~UIResponder() = default;

    virtual UIResponder* nextResponder() const { return nullptr; }

    // The default passes the touches on to the next responder.
    virtual void touchesBegan(const TouchSet& touches, const UIEvent& event);
    virtual void touchesMoved(const TouchSet& touches, const UIEvent& event);
    virtual void touchesEnded(const TouchSet& touches, const UIEvent& event);
    virtual void touchesCancelled(const TouchSet& touches, const UIEvent& event);

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool becomeFirstResponder() { return false; }
    virtual bool resignFirstResponder() { return true; }
    virtual bool isFirstResponder() const { return false; }
    // Shown above the keyboard while this responder is first.
    virtual std::shared_ptr<UIView> inputAccessoryView() const { return nullptr; }
    virtual void reloadInputViews() {}
};

}  // namespace platform::ui
