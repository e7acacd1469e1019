#include <UI/TextInput.h>

namespace platform::ui {

TextInput::TextInput(TextInputSystem& system, Kind kind, std::string text)
    : editor(std::move(text), kind == Kind::editor), system_(system), kind_(kind) {}

TextInput::~TextInput() {
    if (isFirstResponder()) system_.focus(nullptr);
}

std::string TextInput::displayText() const {
    if (kind_ != Kind::secure) return editor.text();
    std::string out;
    for (std::size_t i = 0, n = TextEditingCore::characterCount(editor.text()); i < n; ++i) out += "\u2022";
    return out;
}

bool TextInput::isFirstResponder() const {
    return system_.firstResponder() == this;
}

bool TextInput::becomeFirstResponder() {
    system_.focus(this);
    return isFirstResponder();
}

bool TextInput::resignFirstResponder() {
    if (isFirstResponder()) system_.focus(nullptr);
    return !isFirstResponder();
}

void TextInputSystem::focus(TextInput* input) {
    if (input == firstResponder_) return;
    TextInput* previous = firstResponder_;
    firstResponder_ = input;
    if (previous && previous->onFocusChange) previous->onFocusChange(false);
    if (input && input->onFocusChange) input->onFocusChange(true);
    // Moving focus between inputs keeps the keyboard up.
    if (input)
        keyboard_.show();
    else
        keyboard_.hide();
}

bool TextInputSystem::typeText(std::string_view text) {
    return firstResponder_ && firstResponder_->editor.insert(text);
}

bool TextInputSystem::deleteBackward() {
    return firstResponder_ && firstResponder_->editor.deleteBackward();
}

void TextInputSystem::pressReturn() {
    if (!firstResponder_) return;
    if (firstResponder_->kind() == TextInput::Kind::editor) {
        firstResponder_->editor.insert("\n");
    } else if (firstResponder_->onSubmit) {
        firstResponder_->onSubmit();
    }
}

}  // namespace platform::ui
