#include <UI/Kit/UIControls.h>

#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;
namespace gfx = platform::gfx;

namespace {

constexpr double kWidth = 106;  // a topic button's title: at most 136 points less 15 on each side
const gfx::Font kFont = gfx::Font::system(14);

// Lines the text takes at `size` when it may wrap freely within the width.
int linesAt(const std::string& text, double size) {
    gfx::TextLayoutOptions o;
    o.font = kFont.withSize(size);
    o.width = kWidth;
    return gfx::TextLayout(text, o).lineCount();
}

std::shared_ptr<UILabel> twoLineLabel(const std::string& text, bool adjusts = true) {
    auto label = std::make_shared<UILabel>(gfx::Rect{0, 0, kWidth, 60});
    label->setFont(kFont);
    label->setNumberOfLines(2);
    label->setAdjustsFontSizeToFitWidth(adjusts);
    label->setMinimumScaleFactor(0.5);
    label->setText(text);
    return label;
}

double drawnSize(const UILabel& label) {
    return label.textLayout()->options().font.size;
}

}  // namespace

TEST(KitLabelFittingTests, ALongTextWrapsThenShrinksThenTruncatesAtTheMinimumScale) {
    ManualClockScope clock;
    const std::string oneLine = "Music";
    const std::string twoLines = "Talk about our favourite films";
    const std::string long_ = "Talk about our favourite films and songs";
    const std::string endless = long_ + " " + long_ + " " + long_;
    ASSERT_EQ(linesAt(twoLines, 14), 2);
    ASSERT_GT(linesAt(long_, 14), 2);
    ASSERT_LE(linesAt(long_, 7), 2);
    ASSERT_GT(linesAt(endless, 7), 2);

    struct Case {
        std::string text;
        double minSize, maxSize;
        int lines;
        bool truncated;
    };
    for (const auto& c : {Case{oneLine, 14, 14, 1, false}, Case{twoLines, 14, 14, 2, false},
                          Case{long_, 7, 13.99, 2, false}, Case{endless, 7, 7, 2, true}}) {
        auto label = twoLineLabel(c.text);
        auto layout = label->textLayout();
        EXPECT_GE(drawnSize(*label), c.minSize) << c.text;
        EXPECT_LE(drawnSize(*label), c.maxSize) << c.text;
        EXPECT_EQ(layout->lineCount(), c.lines) << c.text;
        EXPECT_EQ(layout->isTruncated(), c.truncated) << c.text;
    }

    // The shrunk size is the largest that fits: a little larger needs a third line.
    auto shrunk = twoLineLabel(long_);
    EXPECT_GT(linesAt(long_, drawnSize(*shrunk) + 0.1), 2);
    // Without adjusting, the long text keeps its size and truncates.
    auto fixed = twoLineLabel(long_, false);
    EXPECT_EQ(drawnSize(*fixed), 14);
    EXPECT_TRUE(fixed->textLayout()->isTruncated());
}

TEST(KitLabelFittingTests, AWordWiderThanALineShrinksRatherThanBreaks) {
    ManualClockScope clock;
    const std::string word = "Unbelievableness";
    gfx::TextLayoutOptions o;
    o.font = kFont;
    double natural = gfx::TextLayout(word, o).size().width;
    ASSERT_GT(natural, kWidth);
    ASSERT_LT(natural * 0.5, kWidth);

    auto label = twoLineLabel(word);
    EXPECT_EQ(label->textLayout()->lineCount(), 1);
    EXPECT_LT(drawnSize(*label), 14);
    EXPECT_LE(label->textLayout()->size().width, kWidth + 0.01);
}

TEST(KitLabelFittingTests, AShortLabelShrinksItsLinesToItsHeightAndRefitsWhenResized) {
    ManualClockScope clock;
    const std::string twoLines = "Talk about our favourite films";
    auto label = twoLineLabel(twoLines);
    double lineHeight = label->textLayout()->size().height / 2;
    label->setFrame({0, 0, kWidth, lineHeight * 1.5});
    EXPECT_LT(drawnSize(*label), 14);
    EXPECT_LE(label->textLayout()->size().height, lineHeight * 1.5 + 0.5);
    label->setFrame({0, 0, kWidth, 60});
    EXPECT_EQ(drawnSize(*label), 14);
}

TEST(KitLabelFittingTests, AButtonWrapsItsTitleWithinItsContentInsets) {
    ManualClockScope clock;
    auto button = std::make_shared<UIButton>(gfx::Rect{0, 0, kWidth + 30, 48});
    button->contentEdgeInsets = {0, 15, 0, 15};
    button->titleLabel()->setFont(kFont);
    button->titleLabel()->setNumberOfLines(2);
    button->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    button->titleLabel()->setMinimumScaleFactor(0.5);
    button->setTitle("Talk about our favourite films");
    button->layoutIfNeeded();
    gfx::Rect title = button->titleLabel()->frame();
    EXPECT_NEAR(title.minX(), 15, 0.01);
    EXPECT_NEAR(title.width(), kWidth, 0.01);
    EXPECT_EQ(button->titleLabel()->textLayout()->lineCount(), 2);
    EXPECT_GE(title.height(), button->titleLabel()->textLayout()->size().height - 0.5);
    EXPECT_EQ(drawnSize(*button->titleLabel()), 14);
}
