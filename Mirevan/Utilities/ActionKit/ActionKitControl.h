#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace mirevan::ActionKit {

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

class ClosureStorage;

// Which kind of object a stored callback belongs to.
enum class Trigger { control, gestureRecognizer };

// What a gesture callback receives: the recognizer that fired (its views attach it).
class GestureRecognizer {
public:
    virtual ~GestureRecognizer() = default;
};

// What ActionKit needs of a control of the UI layer: a target that it calls when the registered
// events happen, and the control's accessibility identifier.
class Control {
public:
    virtual ~Control() = default;

    // From now on, when one of `events` happens, the control calls `storage.run(*this, events)`.
    virtual void addTarget(ClosureStorage& storage, ControlEvents events) = 0;
    virtual void removeTarget(ClosureStorage& storage, ControlEvents events) = 0;
    virtual std::string accessibilityIdentifier() const = 0;
};

}  // namespace mirevan::ActionKit
