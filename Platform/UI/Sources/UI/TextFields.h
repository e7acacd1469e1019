#pragma once

#include <UI/Binding.h>
#include <UI/Modifiers.h>
#include <UI/State.h>
#include <UI/TextInput.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::ui {

// Focus state of a screen's text inputs, bound to them with `focused`: a bool for one input, an
// optional for several (`FocusState<std::optional<Field>> field;` … `focused(field.binding(), Field::name)`).
// Setting it moves the keyboard focus; focus moved by the user (a tap, return) writes it back.
template <class T>
using FocusState = State<T>;

namespace detail {
// How a text input reads and writes the focus binding placed above it.
struct FocusLink {
    std::function<bool()> isFocused;
    std::function<void(bool)> setFocused;
};
struct FocusLinkKey {
    using Value = std::shared_ptr<const FocusLink>;
    static Value defaultValue() { return nullptr; }
};
struct SubmitActionKey {
    using Value = std::function<void()>;
    static Value defaultValue() { return {}; }
};
struct TextInputModel;
}  // namespace detail

// An editable text bound to a string: a one-line field, a secure field (bullets) or a multi-line
// editor, on the window's text input system. A tap focuses it (the keyboard comes up and the
// nearest scroll view brings it into view); typed text goes through the editing core, so
// `shouldChange` may refuse an edit and `maximumLength` caps it; return in a field runs the submit
// actions above it and ends editing, in an editor it starts a new line. The placeholder shows in grey
// while the text is empty.
class TextInputView : public Primitive {
public:
    TextInputView(TextInput::Kind kind, std::string placeholder, Binding<std::string> text);

    // Refuses edits for which it returns false (see TextEditingCore::shouldChange).
    TextInputView& shouldChange(std::function<bool(TextRange, std::string_view)> hook);
    // Longest text in characters that typing may produce (no limit when 0).
    TextInputView& maximumLength(std::size_t characters);

    void children(std::vector<AnyView>& out) const override;
    Size sizeThatFits(ProposedSize proposal, Element& element) const override;
    void place(const Rect& frame, ProposedSize proposal, Element& element) const override;
    bool makesNode() const override { return true; }
    void configureNode(Node& node, Element& element) const override;
    void mounted(Element& element) const override;
    void updated(Element& element, const Primitive& previous) const override;
    void unmounted(Element& element) const override;

private:
    void connect(Element& element) const;
    TextInput::Kind kind_;
    std::string placeholder_;
    Binding<std::string> text_;
    std::function<bool(TextRange, std::string_view)> shouldChange_;
    std::size_t maximumLength_ = 0;
    // The model of the element this value was last handed to, for building the shown text.
    std::shared_ptr<std::weak_ptr<detail::TextInputModel>> link_;
};

struct TextField final : TextInputView {
    TextField(std::string placeholder, Binding<std::string> text)
        : TextInputView(TextInput::Kind::field, std::move(placeholder), std::move(text)) {}
};
struct SecureField final : TextInputView {
    SecureField(std::string placeholder, Binding<std::string> text)
        : TextInputView(TextInput::Kind::secure, std::move(placeholder), std::move(text)) {}
};
struct TextEditor final : TextInputView {
    explicit TextEditor(Binding<std::string> text)
        : TextInputView(TextInput::Kind::editor, {}, std::move(text)) {}
};

// Binds the text inputs below to a focus state: focused while `isFocused` is true.
Modifier focused(Binding<bool> isFocused);
// Binds them to one value of a shared focus state: focused while it holds `value`.
template <class T>
Modifier focused(Binding<std::optional<T>> focus, T value) {
    auto link = std::make_shared<const detail::FocusLink>(
        detail::FocusLink{[focus, value] { return focus.get() == value; },
                          [focus, value](bool on) {
                              if (on)
                                  focus.set(value);
                              else if (focus.get() == value)
                                  focus.set(std::nullopt);
                          }});
    return environment<detail::FocusLinkKey>(link);
}
// Runs when return is pressed in a text field below (nearest first, then those further out).
Modifier onSubmit(std::function<void()> action);

}  // namespace platform::ui
