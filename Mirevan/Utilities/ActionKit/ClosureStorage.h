#pragma once

#include <Mirevan/Utilities/ActionKit/ActionKitControl.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <variant>

namespace mirevan::ActionKit {

struct NoParameters {
    std::function<void()> callback;
};
struct WithControlParameter {
    std::function<void(Control&)> callback;
};
// Gesture callbacks share the storage; controls never run them.
struct WithGestureParameter {
    std::function<void(GestureRecognizer&)> callback;
};
using Closure = std::variant<NoParameters, WithControlParameter, WithGestureParameter>;

// The target of every control that has ActionKit callbacks: keeps one callback per control and
// event mask, holds the controls weakly and prunes the entries of released controls on every
// eleventh registration or removal. Main thread only.
class ClosureStorage {
public:
    static ClosureStorage& shared();

    static constexpr int closureReleaseCountTrigger = 10;

    // Registers `closure` for `events` of `control`, replacing an earlier one for the same pair.
    void add(const std::shared_ptr<Control>& control, ControlEvents events, Closure closure);
    void remove(const std::shared_ptr<Control>& control, ControlEvents events);
    // Drops every entry of `control` and of released controls; the control keeps its targets.
    void clear(const Control& control);

    // Called by a control when registered events happen.
    void run(Control& sender, ControlEvents events);

    int closureReleaseCounter() const { return closureReleaseCounter_; }
    std::size_t entryCount() const { return closures_.size(); }

private:
    using Key = std::pair<const Control*, ControlEvents>;

    void countAndPrune();

    int closureReleaseCounter_ = 0;
    std::map<Key, std::pair<std::weak_ptr<Control>, Closure>> closures_;
};

// Runs `callback` on every touch up inside. Returns the control.
std::shared_ptr<Control> addTapHandler(const std::shared_ptr<Control>& control, std::function<void()> callback);
// Runs `callback` with the control when one of `events` happens; any mask, also combined ones.
std::shared_ptr<Control> addControlEvent(const std::shared_ptr<Control>& control, ControlEvents events,
                                         std::function<void(Control&)> callback);
void removeControlEvent(const std::shared_ptr<Control>& control, ControlEvents events);
void clearActionKit(const Control& control);

}  // namespace mirevan::ActionKit
