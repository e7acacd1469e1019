#pragma once

#include <UI/Gesture.h>

#include <functional>

namespace mirevan {

// Runs its action as soon as a finger touches down, before any button under it fires; it never
// claims the touch, so it runs alongside the button.
class TouchDownGesture final : public platform::ui::GestureRecognizer {
public:
    explicit TouchDownGesture(std::function<void()> action) : action_(std::move(action)) {}
    void handle(const platform::ui::PointerEvent& event) override {
        using Kind = platform::ui::PointerEvent::Kind;
        if (event.kind == Kind::down && action_) action_();
        // Done with this touch: the sequence may end without waiting for it.
        if (event.kind == Kind::up || event.kind == Kind::cancel) setState(State::failed);
    }

private:
    std::function<void()> action_;
};

}  // namespace mirevan
