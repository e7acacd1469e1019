#include <UI/TextEditingCore.h>

#include <algorithm>

namespace platform::ui {

namespace {
bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

TextEditingCore::TextEditingCore(std::string text, bool multiline) : multiline(multiline) {
    setText(std::move(text));
}

void TextEditingCore::setText(std::string text) {
    text_ = std::move(text);
    selection_ = {text_.size(), 0};
}

std::size_t TextEditingCore::characterCount(std::string_view s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return !isContinuation(c); }));
}

std::size_t TextEditingCore::previousBoundary(std::size_t i) const {
    i = std::min(i, text_.size());
    while (i > 0 && i < text_.size() && isContinuation(text_[i])) --i;
    return i;
}

std::size_t TextEditingCore::nextBoundary(std::size_t i) const {
    while (i < text_.size() && isContinuation(text_[i])) ++i;
    return std::min(i, text_.size());
}

void TextEditingCore::select(TextRange range) {
    std::size_t start = previousBoundary(range.location);
    std::size_t end =
        nextBoundary(std::min(text_.size(), range.location + std::min(range.length, text_.size())));
    selection_ = {start, std::max(start, end) - start};
}

bool TextEditingCore::replace(TextRange range, std::string_view s) {
    TextRange before = selection_;
    select(range);
    range = selection_;
    selection_ = before;
    std::string replacement(s);
    if (!multiline) std::erase_if(replacement, [](char c) { return c == '\n' || c == '\r'; });
    if (maximumLength > 0) {
        std::size_t kept = characterCount(text_) -
                           characterCount(std::string_view(text_).substr(range.location, range.length));
        if (kept + characterCount(replacement) > maximumLength) return false;
    }
    if (range.length == 0 && replacement.empty()) return false;
    if (shouldChange && !shouldChange(range, replacement)) return false;
    text_.replace(range.location, range.length, replacement);
    selection_ = {range.location + replacement.size(), 0};
    if (onChange) onChange(text_);
    return true;
}

bool TextEditingCore::insert(std::string_view s) {
    return replace(selection_, s);
}

bool TextEditingCore::deleteBackward() {
    if (selection_.length > 0) return replace(selection_, "");
    if (selection_.location == 0) return false;
    std::size_t start = selection_.location - 1;
    while (start > 0 && isContinuation(text_[start])) --start;
    return replace({start, selection_.location - start}, "");
}

bool TextEditingCore::deleteForward() {
    if (selection_.length > 0) return replace(selection_, "");
    if (selection_.location >= text_.size()) return false;
    std::size_t end = nextBoundary(selection_.location + 1);
    return replace({selection_.location, end - selection_.location}, "");
}

}  // namespace platform::ui
