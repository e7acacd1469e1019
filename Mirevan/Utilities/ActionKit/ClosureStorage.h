#pragma once

#include <UI/Kit/UIControls.h>
#include <UI/Kit/UIGestureRecognizer.h>

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>

namespace mirevan::ActionKit {

using platform::ui::UIControl;
using platform::ui::UIGestureRecognizer;
using platform::ui::UIView;

using ControlEvents = std::uint64_t;

namespace ControlEvent {
inline constexpr ControlEvents touchDown = 1;
inline constexpr ControlEvents touchDownRepeat = 2;
inline constexpr ControlEvents touchDragInside = 4;
inline constexpr ControlEvents touchDragOutside = 8;
inline constexpr ControlEvents touchDragEnter = 16;
inline constexpr ControlEvents touchDragExit = 32;
inline constexpr ControlEvents touchUpInside = 64;
inline constexpr ControlEvents touchUpOutside = 128;
inline constexpr ControlEvents touchCancel = 256;
inline constexpr ControlEvents allTouchEvents = 0xfff;
inline constexpr ControlEvents valueChanged = 0x1000;
inline constexpr ControlEvents primaryActionTriggered = 0x2000;
inline constexpr ControlEvents editingDidBegin = 0x10000;
inline constexpr ControlEvents editingChanged = 0x20000;
inline constexpr ControlEvents editingDidEnd = 0x40000;
inline constexpr ControlEvents editingDidEndOnExit = 0x80000;
inline constexpr ControlEvents allEditingEvents = 0xf0000;
inline constexpr ControlEvents applicationReserved = 0xf000000;
inline constexpr ControlEvents systemReserved = 0xf0000000;
inline constexpr ControlEvents allEvents = 0xffffffff;
}  // namespace ControlEvent

// Which kind of object a stored callback belongs to.
enum class Trigger { control, gestureRecognizer };

struct NoParameters {
    std::function<void()> callback;
};
struct WithControlParameter {
    std::function<void(UIControl&)> callback;
};
// Gesture callbacks share the storage; controls never run them.
struct WithGestureParameter {
    std::function<void(UIGestureRecognizer&)> callback;
};
using Closure = std::variant<NoParameters, WithControlParameter, WithGestureParameter>;

// The target of every control that has ActionKit callbacks: keeps one callback per control and
// event mask (one per view for gesture callbacks), holds the controls weakly and prunes the entries
// of released controls on every eleventh registration or removal. Main thread only.
class ClosureStorage {
public:
    ClosureStorage() = default;
    ClosureStorage(const ClosureStorage&) = delete;
    ClosureStorage& operator=(const ClosureStorage&) = delete;

    static ClosureStorage& shared();

    static constexpr int closureReleaseCountTrigger = 10;

    // Registers `closure` for `events` of `control`, replacing an earlier one for the same pair;
    // the control sends those events here from now on.
    void add(const std::shared_ptr<UIControl>& control, ControlEvents events, Closure closure);
    void remove(UIControl& control, ControlEvents events);
    // Drops every entry of `control` and of released controls.
    void clear(UIControl& control);
    // Adds `recognizer` to `view` and registers `closure` for the view's recognizers, replacing an
    // earlier one of the view.
    void addGesture(const std::shared_ptr<UIView>& view,
                    const std::shared_ptr<UIGestureRecognizer>& recognizer, Closure closure);

    // Called when registered events of `sender` happen.
    void run(UIControl& sender, ControlEvents events);
    // Called when a recognizer whose view has a gesture callback fires.
    void runGesture(UIGestureRecognizer& recognizer);

    int closureReleaseCounter() const { return closureReleaseCounter_; }
    std::size_t entryCount() const { return closures_.size(); }

private:
    struct Key {
        const UIView* object;
        Trigger trigger;
        ControlEvents events;
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        std::weak_ptr<UIView> object;
        Closure closure;
        std::optional<std::size_t> target;  // the control's target id
    };

    void countAndPrune();
    // The live entry under `key` that belongs to `object` (not to a released one at its address).
    Entry* entry(const Key& key, const UIView& object);

    // The targets given to controls and recognizers hold this weakly: a storage that is gone
    // leaves them doing nothing.
    std::weak_ptr<ClosureStorage*> lifetime() const { return lifetime_; }

    int closureReleaseCounter_ = 0;
    std::map<Key, Entry> closures_;
    std::shared_ptr<ClosureStorage*> lifetime_ = std::make_shared<ClosureStorage*>(this);
};

// Runs `callback` on every touch up inside. Returns the control.
std::shared_ptr<UIControl> addTapHandler(const std::shared_ptr<UIControl>& control,
                                         std::function<void()> callback);
// Runs `callback` with the control when one of `events` happens; any mask, also combined ones.
std::shared_ptr<UIControl> addControlEvent(const std::shared_ptr<UIControl>& control, ControlEvents events,
                                           std::function<void(UIControl&)> callback);
void removeControlEvent(UIControl& control, ControlEvents events);
void clearActionKit(UIControl& control);
// Adds `recognizer` to `view`; `callback` runs with it whenever it fires.
void addGestureClosure(const std::shared_ptr<UIView>& view,
                       const std::shared_ptr<UIGestureRecognizer>& recognizer,
                       std::function<void(UIGestureRecognizer&)> callback);

// The registering calls return the control with its own type, to chain on.
template <std::derived_from<UIControl> C>
std::shared_ptr<C> addTapHandler(const std::shared_ptr<C>& control, std::function<void()> callback) {
    addTapHandler(std::static_pointer_cast<UIControl>(control), std::move(callback));
    return control;
}
template <std::derived_from<UIControl> C>
std::shared_ptr<C> addControlEvent(const std::shared_ptr<C>& control, ControlEvents events,
                                   std::function<void(UIControl&)> callback) {
    addControlEvent(std::static_pointer_cast<UIControl>(control), events, std::move(callback));
    return control;
}

}  // namespace mirevan::ActionKit
