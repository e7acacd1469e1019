#include <Mirevan/Utilities/DesignSystem/DialogButton.h>
#include <Mirevan/Utilities/DesignSystem/QZFont.h>

#include <gtest/gtest.h>

using namespace mirevan;
namespace gfx = platform::gfx;
namespace ui = platform::ui;
using Style = DialogButton::Style;

TEST(DialogButtonTests, EachStyleHasItsMinimumSizeAndGrowsWithALongTitle) {
    struct Case {
        Style style;
        gfx::Size minimum;
        double fontSize;
    };
    const Case cases[] = {
        {Style::cancel, {100, 46}, 16},
        {Style::callToAction, {112, 46}, 16},
        {Style::callToActionLargeGreen, {90, 48}, 16},
        {Style::callToActionSmallGreen, {44, 36}, 13},
        {Style::callToActionLargeGray, {90, 48}, 16},
        {Style::callToActionGray, {80, 34}, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.style));
        DialogButton button(c.style);
        button.setTitle("A");
        EXPECT_EQ(button.intrinsicContentSize(), c.minimum);
        EXPECT_EQ(button.titleLabel()->font().size, c.fontSize);
        button.setTitle("A much longer title than any minimum allows");
        EXPECT_GT(button.intrinsicContentSize().width, c.minimum.width);
        EXPECT_GE(button.intrinsicContentSize().height, c.minimum.height);
    }
    DialogButton first(Style::callToActionGray), second(Style::callToActionGray);
    EXPECT_NE(&first.stylist(), &second.stylist());
}

TEST(DialogButtonTests, StatesRestyleAtOnceAndTheCapsuleFollowsTheHeight) {
    DialogButton green(Style::callToActionLargeGreen);
    green.setEnabled(false);
    EXPECT_EQ(green.backgroundColor(), gfx::Color::white());
    EXPECT_EQ(green.layer().borderWidth(), 1);
    green.setEnabled(true);
    EXPECT_EQ(green.backgroundColor(), gfx::Color::hex(0x40E991));
    EXPECT_EQ(green.layer().borderWidth(), 0);
    green.setHighlighted(true);
    EXPECT_EQ(green.backgroundColor(), gfx::Color::hex(0x40E991, 0.5));

    DialogButton action(Style::callToAction);
    action.setHighlighted(true);
    EXPECT_EQ(action.backgroundColor(), gfx::Color::black().opacity(0.5));
    action.setHighlighted(false);
    EXPECT_EQ(action.backgroundColor(), gfx::Color::black());
    action.setFrame({0, 0, 150, 46});
    action.layoutIfNeeded();
    EXPECT_EQ(action.layer().cornerRadius(), 23);
    action.setFrame({0, 0, 150, 60});
    action.layoutIfNeeded();
    EXPECT_EQ(action.layer().cornerRadius(), 30);

    DialogButton cancel(Style::cancel);
    cancel.setHighlighted(true);
    EXPECT_EQ(cancel.backgroundColor(), gfx::Color::clear()) << "only its title changes";
    EXPECT_EQ(cancel.titleColor(ui::UIControlState::highlighted), gfx::Color::black().opacity(0.5));
}
