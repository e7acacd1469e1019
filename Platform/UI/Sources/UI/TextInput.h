#pragma once

#include <UI/Keyboard.h>
#include <UI/TextEditingCore.h>

namespace platform::ui {

class TextInputSystem;

// An editable text that can hold the keyboard focus: a one-line field, a secure field (shown as
// bullets) or a multi-line editor, all on one editing core.
class TextInput {
public:
    enum class Kind { field, secure, editor };
    TextInput(TextInputSystem& system, Kind kind = Kind::field, std::string text = {});
    ~TextInput();
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    Kind kind() const { return kind_; }
    TextEditingCore editor;
    // What the input shows: the text, or one bullet per character when secure.
    std::string displayText() const;

    bool isFirstResponder() const;
    bool becomeFirstResponder();
    bool resignFirstResponder();
    // Return in a one-line input; an editor takes it as a new line instead.
    std::function<void()> onSubmit;
    std::function<void(bool)> onFocusChange;

private:
    friend class TextInputSystem;
    TextInputSystem& system_;
    Kind kind_;
};

// Keyboard focus for one window: the first responder receives typed text; the software keyboard
// shows while something is focused and hides when focus ends.
class TextInputSystem {
public:
    explicit TextInputSystem(Window& window) : keyboard_(window) {}
    Keyboard& keyboard() { return keyboard_; }
    TextInput* firstResponder() const { return firstResponder_; }
    void focus(TextInput* input);
    void endEditing() { focus(nullptr); }

    // Input from the keyboard (software or hardware) to the first responder; false when nothing took it.
    bool typeText(std::string_view text);
    bool deleteBackward();
    void pressReturn();

private:
    Keyboard keyboard_;
    TextInput* firstResponder_ = nullptr;
};

}  // namespace platform::ui
