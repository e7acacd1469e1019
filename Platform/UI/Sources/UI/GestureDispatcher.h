#pragma once

#include <UI/Gesture.h>
#include <UI/Node.h>

namespace platform::ui {

// Routes pointer sequences to the gestures of the views under the first press and arbitrates: the
// gestures are tried in precedence order (high-priority ones from the outermost view in, then the
// others from the innermost view out; a node's tap action counts as a one-tap gesture). The first
// that is recognised cancels the others, except simultaneous ones. A sequence lasts until every
// gesture in it has finished, so a double tap spans two presses; then all are reset.
class GestureDispatcher {
public:
    explicit GestureDispatcher(std::shared_ptr<Node> root) : root_(std::move(root)) {}

    void handle(const PointerEvent& event);
    bool isTracking() const { return !active_.empty(); }

private:
    void begin(gfx::Point location);
    void arbitrate();
    void finishIfDone();
    std::shared_ptr<Node> root_;
    std::vector<GesturePtr> active_;
    std::vector<int> pointersDown_;
    GestureRecognizer* winner_ = nullptr;
    bool handling_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::ui
