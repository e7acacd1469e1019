#pragma once

#include <UI/GestureDispatcher.h>
#include <UI/TextInput.h>
#include <UI/ViewHost.h>

#include <string_view>

namespace platform::ui {

// Drives a hosted view tree in tests: finds nodes by accessibility identifier or by text, reads
// their frames in window coordinates, sends taps, and lets pending updates run.
class TestDriver {
public:
    explicit TestDriver(ViewHost& host) : host_(host) {}

    // The first node in drawing order with that identifier or showing exactly that text.
    Node* find(std::string_view accessibilityIdentifier) const;
    Node* findText(std::string_view text) const;
    std::vector<Node*> findAllText(std::string_view text) const;
    bool exists(std::string_view accessibilityIdentifier) const {
        return find(accessibilityIdentifier) != nullptr;
    }
    // The frame in window coordinates; throws when nothing has the identifier.
    Rect frame(std::string_view accessibilityIdentifier) const;
    Rect frameOfText(std::string_view text) const;
    // The text a node shows, or else the first text below it.
    static std::string text(const Node& node);
    static std::string ownText(const Node& node);

    // Taps at a point in window coordinates: the frontmost node there, or its nearest ancestor with a
    // tap action or gestures, gets it (gestures by a press and a lift through arbitration). Returns
    // whether an action ran (or a gesture took the tap). Then lets the updates run.
    bool tap(Point p);
    bool tap(std::string_view accessibilityIdentifier);
    bool tapText(std::string_view text);

    // Runs what is posted to the main run loop (updates, callbacks) until nothing is left.
    void settle();

    // Pointer input through gesture arbitration, at the clock's current time; then settles.
    void pointer(PointerEvent::Kind kind, Point p, int pointer = 0);
    // Presses at `from`, moves to `to` in even steps over `duration` seconds of the manual clock, releases.
    void drag(Point from, Point to, double duration = 0.25, int steps = 10);
    // Moves the manual clock on (timers fire, the main run loop drains).
    void advance(double seconds);

    // Wheel scrolling over a point or a node, in points (positive moves the content up and left);
    // false when nothing there scrolls.
    bool scroll(Point at, Size delta);
    bool scroll(std::string_view accessibilityIdentifier, Size delta);

    // Text entry into the focused input, as from the keyboard; false when nothing is focused or the
    // input refused the edit.
    bool typeText(std::string_view text);
    bool deleteBackward(int count = 1);
    // Return: submits a field, starts a new line in an editor.
    void submit();
    // Focuses the text input with that identifier by tapping it.
    void focus(std::string_view accessibilityIdentifier);
    TextInput* focusedInput() const;

private:
    ViewHost& host_;
    std::unique_ptr<GestureDispatcher> gestures_;
};

}  // namespace platform::ui
