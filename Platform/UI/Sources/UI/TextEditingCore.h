#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace platform::ui {

// A range of UTF-8 bytes in a text, always on character boundaries.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    std::size_t end() const { return location + length; }
    friend bool operator==(TextRange, TextRange) = default;
};

// The editing model under text fields, secure fields and multi-line editors: a text, a selection
// (an empty one is the caret), and edits that replace the selection. Every edit first asks
// `shouldChange`, which may refuse it; edits that go through are reported by `onChange`.
class TextEditingCore {
public:
    explicit TextEditingCore(std::string text = {}, bool multiline = false);

    const std::string& text() const { return text_; }
    // Replaces the whole text (not an edit: no hook), caret at the end.
    void setText(std::string text);
    TextRange selection() const { return selection_; }
    // Clamped to the text and widened to whole characters.
    void select(TextRange range);
    void selectAll() { select({0, text_.size()}); }

    // Replaces the selection with `s` (newlines dropped unless multiline); false when refused.
    bool insert(std::string_view s);
    // Deletes the selection, or the character before the caret.
    bool deleteBackward();
    bool deleteForward();
    bool replace(TextRange range, std::string_view s);

    bool multiline;
    // Longest text in characters accepted by edits (no limit when 0).
    std::size_t maximumLength = 0;
    std::function<bool(TextRange range, std::string_view replacement)> shouldChange;
    std::function<void(const std::string&)> onChange;

    static std::size_t characterCount(std::string_view s);

private:
    std::size_t previousBoundary(std::size_t i) const;
    std::size_t nextBoundary(std::size_t i) const;
    std::string text_;
    TextRange selection_;
};

}  // namespace platform::ui
