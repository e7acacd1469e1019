#pragma once

#include <UI/Kit/UITouch.h>

#include <memory>

namespace platform::ui {

class UIView;

// The kind of a motion event; a shake is the only motion the platform reports.
enum class UIEventSubtype { none, motionShake };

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

    // Motions (a shake) go to the first responder, then up the chain; the default passes them on.
    virtual void motionBegan(UIEventSubtype motion, const UIEvent* event) {
        if (auto* next = nextResponder()) next->motionBegan(motion, event);
    }
    virtual void motionEnded(UIEventSubtype motion, const UIEvent* event) {
        if (auto* next = nextResponder()) next->motionEnded(motion, event);
    }
    virtual void motionCancelled(UIEventSubtype motion, const UIEvent* event) {
        if (auto* next = nextResponder()) next->motionCancelled(motion, event);
    }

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
