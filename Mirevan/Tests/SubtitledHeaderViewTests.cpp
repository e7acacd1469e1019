#include <Mirevan/Utilities/DesignSystem/SubtitledHeaderView.h>

#include <gtest/gtest.h>

using namespace mirevan;
namespace gfx = platform::gfx;
namespace ui = platform::ui;

TEST(SubtitledHeaderViewTests, TheContentHangsFromTheBottomAndOffsetsApplyOnTheNextConstraintPass) {
    SubtitledHeaderView bar({0, 0, 375, 100});
    bar.titleLabel()->setText("Saved chats");
    bar.subtitleLabel()->setText("12 items");
    bar.rightButton()->setTitle("Edit");
    bar.layoutIfNeeded();
    EXPECT_EQ(bar.leftButton()->frame(), (gfx::Rect{6, 46, 44, 44}));
    EXPECT_DOUBLE_EQ(bar.titleLabel()->frame().midY(), 68);
    EXPECT_DOUBLE_EQ(bar.rightButton()->frame().midY(), 68);
    EXPECT_DOUBLE_EQ(bar.rightButton()->frame().maxX(), 359);
    EXPECT_DOUBLE_EQ(bar.subtitleLabel()->frame().minY(), bar.titleLabel()->frame().maxY() + 2);
    EXPECT_NEAR(bar.titleLabel()->frame().midX(), 187.5, 0.5);

    bar.leftButtonOffset = 20;
    bar.setNeedsLayout();
    bar.layoutIfNeeded();
    EXPECT_DOUBLE_EQ(bar.leftButton()->frame().minX(), 6);
    bar.makeConstraints();
    bar.layoutIfNeeded();
    EXPECT_DOUBLE_EQ(bar.leftButton()->frame().minX(), 20);
}

TEST(SubtitledHeaderViewTests, TheTintColoursButtonsAndTitleButNotTheSubtitle) {
    SubtitledHeaderView bar;
    int lefts = 0;
    bar.leftButtonBlock = [&] { ++lefts; };
    bar.subtitleColor = gfx::Color::red();
    bar.setTintColor(gfx::Color::blue());
    EXPECT_EQ(bar.leftButton()->titleColor(ui::UIControlState::normal), gfx::Color::blue());
    EXPECT_EQ(bar.rightButton()->tintColor(), gfx::Color::blue());
    EXPECT_EQ(bar.titleLabel()->textColor(), gfx::Color::blue());
    EXPECT_EQ(bar.subtitleLabel()->textColor(), gfx::Color::red()) << "its own colour, applied with the tint";

    bar.leftButton()->sendActions(ui::UIControlEvents::touchUpInside);
    bar.rightButton()->sendActions(ui::UIControlEvents::touchUpInside);  // no block: nothing
    EXPECT_EQ(lefts, 1);
}
