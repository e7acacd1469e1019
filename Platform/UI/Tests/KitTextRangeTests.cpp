#include <UI/Kit/UIControls.h>
#include <UI/Kit/UIWindow.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;
namespace gfx = platform::gfx;

namespace {

// "a", a face outside the Basic Multilingual Plane (two UTF-16 units), "e" with a combining acute
// accent (two units, two scalars), " ok".
const std::string kMixed = "a\U0001F600e\u0301 ok";

}  // namespace

TEST(KitTextRanges, AttributedStringsCountUtf16UnitsAndNeverSplitAPair) {
    NSMutableAttributedString text(kMixed);
    EXPECT_EQ(text.length(), 8u);
    text.addAttribute("mark", NSNull{}, {1, 2});
    NSRange effective;
    ASSERT_NE(text.attribute("mark", 2, &effective), nullptr);
    EXPECT_EQ(effective, (NSRange{1, 2}));
    EXPECT_EQ(text.attribute("mark", 3), nullptr) << "the accented letter that follows is not marked";
    EXPECT_EQ(text.attributedSubstring({3, 2}).string(), "e\u0301");
    // A range that starts or ends inside the pair takes the whole character.
    EXPECT_EQ(text.attributedSubstring({2, 1}).string(), "\U0001F600");
    EXPECT_EQ(text.attributedSubstring({0, 2}).string(), "a\U0001F600");

    text.replaceCharacters({1, 2}, "xy");
    EXPECT_EQ(text.string(), "axye\u0301 ok");
    EXPECT_EQ(text.length(), 8u);
    EXPECT_NE(text.attribute("mark", 2), nullptr) << "the replacement takes the replaced character's style";
    text.deleteCharacters({3, 2});
    EXPECT_EQ(text.string(), "axy ok");
}

TEST(KitTextRanges, LayoutManagerAndLabelGiveUtf16IndicesOfTheDrawnGlyphs) {
    ManualClockScope clock;
    Window surface{Window::Configuration{{300, 200}, 2, {}}};
    auto window = std::make_shared<UIWindow>(surface);
    NSMutableAttributedString text(kMixed + " then the help centre",
                                   {{NSAttributedStringKey::font, gfx::Font::system(17)}});
    NSRange link{18, 11};  // "help centre", after the pair and the combining mark
    ASSERT_EQ(text.attributedSubstring(link).string(), "help centre");
    text.addAttribute(NSAttributedStringKey::link, std::string("app://help"), link);

    NSTextContainer container;
    container.size = {300, 200};
    container.lineFragmentPadding = 0;
    NSLayoutManager manager(text, container);
    const auto& layout = manager.layout();
    // The layout counts scalars: the accented e's letter is scalar 2, code unit 3.
    gfx::Point onE = layout.characterRect(2).center();
    EXPECT_EQ(manager.characterIndex(onE), 3u);
    EXPECT_EQ(manager.glyphIndex(layout.characterRect(1).center()), 1u);
    EXPECT_EQ(manager.boundingRect({1, 2}), layout.characterRect(1)) << "the pair is one glyph";
    gfx::Point onH = layout.characterRect(17).center();  // "h" of help: scalar 17, code unit 18
    EXPECT_EQ(manager.characterIndex(onH), link.location);

    auto label = std::make_shared<UILabel>(gfx::Rect{0, 0, 300, 60});
    label->setAttributedText(text);
    window->addSubview(label);
    window->layoutAndDisplay();
    gfx::Point o = label->textOrigin();
    auto drawn = label->textLayout();
    gfx::Point hInLabel = drawn->characterRect(17).offsetBy(o.x, o.y).center();
    EXPECT_EQ(label->characterIndex(hInLabel), link.location);
    auto* value = label->attribute(NSAttributedStringKey::link, hInLabel);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::get<std::string>(*value), "app://help");
    EXPECT_EQ(
        label->attribute(NSAttributedStringKey::link, drawn->characterRect(16).offsetBy(o.x, o.y).center()),
        nullptr)
        << "the space before the link";
}

TEST(KitTextRanges, TextFieldsReportAndTakeUtf16Ranges) {
    ManualClockScope clock;
    Window surface{Window::Configuration{{300, 200}, 2, {}}};
    auto window = std::make_shared<UIWindow>(surface);
    struct Recorder : UITextFieldDelegate {
        std::vector<NSRange> asked;
        bool shouldChangeCharacters(UITextField&, NSRange range, const std::string&) override {
            asked.push_back(range);
            return true;
        }
    } delegate;
    auto field = std::make_shared<UITextField>(gfx::Rect{10, 10, 200, 40});
    field->delegate = &delegate;
    window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    for (auto typed : {"\U0001F600", "e\u0301", "z"}) field->insertText(typed);
    EXPECT_EQ(delegate.asked, (std::vector<NSRange>{{0, 0}, {2, 0}, {4, 0}}));
    EXPECT_EQ(field->selectedRange(), (NSRange{5, 0}));

    field->deleteBackward();
    EXPECT_EQ(delegate.asked.back(), (NSRange{4, 1}));
    field->setSelectedRange({0, 2});
    EXPECT_EQ(field->selectedRange(), (NSRange{0, 2}));
    // A caret inside the pair goes to its start; a selection ending inside it takes it whole.
    field->setSelectedRange({1, 0});
    EXPECT_EQ(field->selectedRange(), (NSRange{0, 0}));
    field->setSelectedRange({0, 1});
    EXPECT_EQ(field->selectedRange(), (NSRange{0, 2}));
    field->insertText("x");
    EXPECT_EQ(delegate.asked.back(), (NSRange{0, 2}));
    EXPECT_EQ(field->text(), "xe\u0301");
}
