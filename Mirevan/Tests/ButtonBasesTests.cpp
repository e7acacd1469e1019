#include <Mirevan/Utilities/DesignSystem/DesignSystem.h>
#include <Mirevan/Utilities/DesignSystem/QZButton.h>
#include <Mirevan/Utilities/DesignSystem/QZFont.h>
#include <Mirevan/Utilities/DesignSystem/RoundCloseButton.h>
#include <Mirevan/Utilities/DesignSystem/UnderlineButton.h>

#include <Graphics/Painter.h>

#include <gtest/gtest.h>

using namespace mirevan;
namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

gfx::Image renderView(ui::UIView& view) {
    view.layoutIfNeeded();
    view.layer().displayIfNeeded();
    gfx::Image image(int(view.bounds().width()), int(view.bounds().height()), 1);
    gfx::Painter painter(image);
    painter.clear(gfx::Color::white());
    view.layer().node()->draw(painter);
    return image;
}

bool sameColour(gfx::Color a, gfx::Color b) {
    return std::abs(a.r - b.r) < 0.02 && std::abs(a.g - b.g) < 0.02 && std::abs(a.b - b.b) < 0.02;
}

}  // namespace

TEST(ButtonBasesTests, CornerRadiusFollowsTheHeightTable) {
    const std::pair<double, double> cases[] = {{0, 5},   {16, 5},  {16.5, 9},  {24, 9},
                                               {34, 14}, {44, 19}, {44.5, 24}, {200, 24}};
    for (auto [height, radius] : cases) EXPECT_EQ(DesignSystem::cornerRadius(height), radius) << height;
}

TEST(ButtonBasesTests, APillButtonRoundsByHalfItsHeightAtAnyHeight) {
    QZButton button({0, 0, 120, 40});
    button.layoutIfNeeded();
    EXPECT_EQ(button.layer().cornerRadius(), 20);
    button.setFrame({0, 0, 120, 56});
    button.layoutIfNeeded();
    EXPECT_EQ(button.layer().cornerRadius(), 28);
    EXPECT_EQ(button.backgroundColor(), gfx::Color::white());
    EXPECT_EQ(button.contentEdgeInsets, (gfx::EdgeInsets{0, 24, 0, 24}));
    EXPECT_EQ(button.titleLabel()->font(), QZFont::fontWithType(6, 16));
}

TEST(ButtonBasesTests, AnUnderlineIsDrawnWhenSelectedOrAlwaysAndTitlesFollowTheTint) {
    UnderlineButton button;
    button.setFrame({0, 0, 80, 30});
    button.setTintColor(gfx::Color::red());
    const auto underline = [&] { return renderView(button).pixel(40, 29); };
    EXPECT_TRUE(sameColour(underline(), gfx::Color::white())) << "neither selected nor always";
    button.setSelected(true);
    EXPECT_TRUE(sameColour(underline(), gfx::Color::red()));
    button.setSelected(false);
    button.setAlwaysUnderlined(true);
    EXPECT_TRUE(sameColour(underline(), gfx::Color::red()));

    // A plain title is left alone by a new tint; an underlined one is recoloured.
    button.setAlwaysUnderlined(false);
    button.setTitle("Plain");
    button.setTintColor(gfx::Color::blue());
    EXPECT_EQ(button.titleLabel()->attributedText().attribute(ui::NSAttributedStringKey::foregroundColor, 0),
              nullptr);
    button.setUnderlinedTitle("Tab");
    button.setTintColor(gfx::Color::green());
    const auto shownColour = [&] {
        return std::get<gfx::Color>(
            *button.titleLabel()->attributedText().attribute(ui::NSAttributedStringKey::foregroundColor, 0));
    };
    EXPECT_EQ(shownColour(), gfx::Color::green().opacity(0.4));
    button.setSelected(true);
    EXPECT_EQ(shownColour(), gfx::Color::green());
    button.setSelected(false);
    button.setHighlighted(true);
    EXPECT_EQ(shownColour(), gfx::Color::green());
    button.setHighlighted(false);

    const auto plainWidth = button.intrinsicContentSize().width;
    button.setLineLedge(6);
    EXPECT_DOUBLE_EQ(button.intrinsicContentSize().width, plainWidth + 10);
}

TEST(ButtonBasesTests, RoundCloseButtonsAreDrawnCirclesCrossedInsideTheirInsets) {
    RoundCloseButton small(RoundCloseButton::Style::smallLight);
    EXPECT_EQ(small.frame().size, (gfx::Size{24, 24}));
    const auto image = RoundCloseButton::image(RoundCloseButton::Style::smallLight).image();
    const auto at = [&](double x, double y) {
        return image.pixel(int(x * image.scale()), int(y * image.scale()));
    };
    EXPECT_TRUE(sameColour(at(12, 12), gfx::Color::hex(0x959595))) << "the cross meets in the middle";
    EXPECT_TRUE(sameColour(at(4, 12), gfx::Color::hex(0xF8F8F8))) << "fill beside the cross";
    EXPECT_TRUE(sameColour(at(6.5, 6.5), gfx::Color::hex(0xF8F8F8))) << "the cross stops at its inset";
    EXPECT_EQ(at(0.5, 0.5).a, 0) << "outside the circle";

    const auto dark = RoundCloseButton::image(RoundCloseButton::Style::dark).image();
    EXPECT_EQ(dark.size(), (gfx::Size{32, 32}));
    EXPECT_NEAR(dark.pixel(int(4 * dark.scale()), int(16 * dark.scale())).a, 0.3, 0.02);
}
