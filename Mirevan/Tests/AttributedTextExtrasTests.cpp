#include <Mirevan/Utilities/Categories/AttributedTextExtras.h>

#include <Core/Regex.h>
#include <UI/Kit/UIControls.h>

#include <gtest/gtest.h>

using namespace mirevan;
namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

const std::string kMark = "QZWordMark";

// The marked ranges of a text, in order.
std::vector<ui::NSRange> markedRanges(const ui::NSAttributedString& text) {
    std::vector<ui::NSRange> ranges;
    text.enumerateAttribute(kMark, {0, text.length()},
                            [&](const ui::AttributeValue* value, ui::NSRange range, bool&) {
                                if (value) ranges.push_back(range);
                            });
    return ranges;
}

}  // namespace

TEST(AttributedTextExtrasTests, WordsAreMarkedOnlyAsWholeWordsWithTheirBlanks) {
    struct Case {
        std::vector<std::string> words;
        std::string text;
        std::vector<ui::NSRange> marked;
    };
    const Case cases[] = {
        // "this" ends in "hi" but no blank precedes it there; the blanks around a match are marked.
        {{"hi"}, "Hi there, this hi", {{0, 3}, {14, 3}}},
        // Metacharacters are literal.
        {{"a+b"}, "aab", {}},
        {{"a+b"}, "x a+b", {{1, 4}}},
        {{"(x"}, "say (X", {{3, 3}}},
        {{}, "anything at all", {}},
        // A match takes the blank after it, so the word right after it has none before it left.
        {{"one", "two"}, "two one", {{0, 4}}},
        {{"one", "two"}, "two  one", {{0, 8}}},  // two marks side by side: one run
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(markedRanges(qz_detectOccurencesOfWords(ui::NSAttributedString(c.text), c.words, kMark)),
                  c.marked);
    }
    EXPECT_TRUE(QZBuildWordsMatchingRegularExpressionWithStrings({"a\\E.*"}).has_value());
}

TEST(AttributedTextExtrasTests, AppendedTextContinuesTheLastRunsStyle) {
    const auto bold = gfx::Font::system(14, gfx::FontWeight::bold);
    ui::NSAttributedString text("plain ");
    text.append(ui::NSAttributedString("bold", {{ui::NSAttributedStringKey::font, bold}}));

    const auto longer = qz_attributedStringByAddingString(text, "er");
    EXPECT_EQ(longer.string(), "plain bolder");
    EXPECT_EQ(std::get<gfx::Font>(*longer.attribute(ui::NSAttributedStringKey::font, 11)), bold);
    EXPECT_TRUE(qz_attributedStringByAddingString(ui::NSAttributedString(), "x").attributes(0).empty());

    const auto coloured = qz_attributedStringByAddingAttributes(
        text, {{ui::NSAttributedStringKey::foregroundColor, gfx::Color::white()}});
    EXPECT_NE(coloured.attribute(ui::NSAttributedStringKey::foregroundColor, 0), nullptr);
    EXPECT_NE(coloured.attribute(ui::NSAttributedStringKey::font, 8), nullptr) << "earlier attributes stay";
}

TEST(AttributedTextExtrasTests, LineSpacingTakesTheFirstParagraphStyleOverTheWholeText) {
    ui::NSParagraphStyle centred{.alignment = ui::NSTextAlignment::center};
    ui::NSParagraphStyle right{.alignment = ui::NSTextAlignment::right};
    ui::NSMutableAttributedString text("first", {{ui::NSAttributedStringKey::paragraphStyle, centred}});
    text.append(ui::NSAttributedString("second", {{ui::NSAttributedStringKey::paragraphStyle, right}}));

    qz_setSpacing(text, 6);
    const auto expected = ui::NSParagraphStyle{.alignment = ui::NSTextAlignment::center, .lineSpacing = 6};
    EXPECT_EQ(std::get<ui::NSParagraphStyle>(*text.attribute(ui::NSAttributedStringKey::paragraphStyle, 8)),
              expected);

    ui::NSMutableAttributedString bare("no style");
    qz_setSpacing(bare, 3);
    EXPECT_EQ(bare.paragraphStyle()->lineSpacing, 3);

    ui::UILabel empty;
    qz_setSpacing(empty, 4);
    EXPECT_EQ(empty.attributedText().length(), 0u);
    ui::UILabel label;
    label.setText("spaced");
    qz_setSpacing(label, 4);
    EXPECT_EQ(label.attributedText().paragraphStyle()->lineSpacing, 4);
}
