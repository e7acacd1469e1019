#pragma once

#include <UI/Kit/NSAttributedString.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {
class Regex;
}
namespace platform::ui {
class UILabel;
}

namespace mirevan {

// One case-insensitive expression matching any of `words` as a whole word: each word is taken
// literally and must stand between white space or the text's ends (the white space it consumes is
// part of the match). Absent, with an error logged, when the expression does not compile.
std::optional<platform::Regex> QZBuildWordsMatchingRegularExpressionWithStrings(
    const std::vector<std::string>& words);

// A copy of `text` with `attributeName` set (to the null mark) over every match of `words`.
platform::ui::NSMutableAttributedString qz_detectOccurencesOfWords(
    const platform::ui::NSAttributedString& text, const std::vector<std::string>& words,
    const std::string& attributeName);
// A copy with `attributes` added over the whole text.
platform::ui::NSMutableAttributedString qz_attributedStringByAddingAttributes(
    const platform::ui::NSAttributedString& text, const platform::ui::Attributes& attributes);
// A copy with `string` appended in the style of the text's last run (no style when it is empty).
platform::ui::NSMutableAttributedString qz_attributedStringByAddingString(
    const platform::ui::NSAttributedString& text, const std::string& string);

// Sets the line spacing over the whole text: the first character's paragraph style (or a default
// one) with the new spacing replaces every paragraph style. An empty text is left alone.
void qz_setSpacing(platform::ui::NSMutableAttributedString& text, double spacing);
// The same on a label's attributed text.
void qz_setSpacing(platform::ui::UILabel& label, double spacing);

}  // namespace mirevan
