#pragma once

#include <UI/Kit/UIGestureRecognizer.h>

namespace platform::ui {

class UIWindow;

// The recognizers that follow the touches of one window, and their arbitration: who may begin,
// who waits for whom to fail, who fails when another recognises.
class GestureArena {
public:
    GestureArena() = default;
    ~GestureArena();
    GestureArena(const GestureArena&) = delete;
    GestureArena& operator=(const GestureArena&) = delete;

    // Gathers the recognizers of `hit` and its ancestors for a new touch.
    void touchBegan(UITouch& touch, UIView* hit);
    void deliver(const std::shared_ptr<UITouch>& touch, const UIEvent& event);
    void touchEnded(UITouch& touch);
    void request(UIGestureRecognizer& recognizer, UIGestureRecognizer::State state);
    bool hasRecognized() const;

private:
    using State = UIGestureRecognizer::State;
    void tryBegin(UIGestureRecognizer& r, State state);
    void fail(UIGestureRecognizer& r);
    void maybeReset();
    bool isActive(const UIGestureRecognizer& r) const;
    static bool simultaneous(UIGestureRecognizer& a, UIGestureRecognizer& b);
    static bool requiresFailure(UIGestureRecognizer& r, UIGestureRecognizer& of);

    std::vector<std::shared_ptr<UIGestureRecognizer>> active_;
    int touchesDown_ = 0;
    bool resetting_ = false;
};

}  // namespace platform::ui
