#include <Mirevan/Utilities/Categories/AttributedTextExtras.h>

#include <Core/ErrorObject.h>
#include <Core/Regex.h>
#include <Logger/Logger.h>
#include <UI/Kit/UIControls.h>

#include <cctype>

namespace mirevan {

namespace ui = platform::ui;

namespace {

// Every ASCII character that is not a letter or digit is quoted: a quoted punctuation character is
// always literal, so no word can change the expression's shape.
std::string literalPattern(const std::string& word) {
    std::string quoted;
    quoted.reserve(word.size() * 2);
    for (unsigned char c : word) {
        if (c < 0x80 && !std::isalnum(c) && !std::isspace(c)) quoted += '\\';
        quoted += char(c);
    }
    return quoted;
}

}  // namespace

std::optional<platform::Regex> QZBuildWordsMatchingRegularExpressionWithStrings(
    const std::vector<std::string>& words) {
    std::string pattern;
    for (const auto& word : words) {
        if (!pattern.empty()) pattern += '|';
        pattern += "(\\s|^)" + literalPattern(word) + "(\\s|$)";
    }
    try {
        return platform::Regex(pattern, platform::Regex::Options{.caseInsensitive = true});
    } catch (const std::exception& error) {
        LogError("Failed to build regular expression: " + std::string(error.what()));
        return std::nullopt;
    }
}

ui::NSMutableAttributedString qz_detectOccurencesOfWords(const ui::NSAttributedString& text,
                                                         const std::vector<std::string>& words,
                                                         const std::string& attributeName) {
    ui::NSMutableAttributedString marked = text;
    auto expression = QZBuildWordsMatchingRegularExpressionWithStrings(words);
    if (!expression) return marked;
    const auto& plain = text.string();
    for (const auto& match : expression->matches(plain)) {
        const auto& whole = match.range();
        if (whole.length == 0) continue;
        const auto start = ui::utf16::fromByte(plain, whole.offset);
        const auto end = ui::utf16::fromByte(plain, whole.offset + whole.length);
        marked.addAttribute(attributeName, ui::NSNull{}, {start, end - start});
    }
    return marked;
}

ui::NSMutableAttributedString qz_attributedStringByAddingAttributes(const ui::NSAttributedString& text,
                                                                    const ui::Attributes& attributes) {
    ui::NSMutableAttributedString copy = text;
    copy.addAttributes(attributes, {0, copy.length()});
    return copy;
}

ui::NSMutableAttributedString qz_attributedStringByAddingString(const ui::NSAttributedString& text,
                                                                const std::string& string) {
    ui::Attributes last;
    text.enumerateAttributes({0, text.length()}, true,
                             [&](const ui::Attributes& attributes, ui::NSRange, bool& stop) {
                                 last = attributes;
                                 stop = true;
                             });
    ui::NSMutableAttributedString copy = text;
    copy.append(ui::NSAttributedString(string, std::move(last)));
    return copy;
}

void qz_setSpacing(ui::NSMutableAttributedString& text, double spacing) {
    if (text.length() == 0) return;
    auto style = text.paragraphStyle().value_or(ui::NSParagraphStyle{});
    style.lineSpacing = spacing;
    text.addAttribute(ui::NSAttributedStringKey::paragraphStyle, style, {0, text.length()});
}

void qz_setSpacing(ui::UILabel& label, double spacing) {
    auto text = label.attributedText();
    qz_setSpacing(text, spacing);
    label.setAttributedText(std::move(text));
}

}  // namespace mirevan
