#include "KitFixture.h"

#include <MirevanUIKit/CornerHighlight.h>

#include <cmath>

namespace mirevan {
namespace {

using namespace testing;

class CornerHighlightTest : public KitFixture {
protected:
    void show(ui::AnyView decoration) {
        host(ui::ZStack(ui::Alignment::center(), {ui::Color::black() | ui::ignoresSafeArea(),
                                                  std::move(decoration) | ui::accessibilityIdentifier("d")}));
    }
};

TEST_F(CornerHighlightTest, TheGlintArcsAroundItsCornerAndLeavesTheOthersClear) {
    show(RadialCornerHighlight{gfx::Color::white(), RectCorner::topTrailing, 100});
    auto frame = driver().frame("d");
    EXPECT_NEAR(frame.width(), 70.71, 0.34);  // snapped to pixels
    EXPECT_NEAR(frame.height(), 70.71, 0.34);
    // The centre is the bottom-leading corner; along the diagonal the band is brightest at 0.9632 of
    // the radius and clear again at the named corner itself.
    ui::Point centre{frame.minX(), frame.maxY()};
    auto alongDiagonal = [&](double distance) {
        return ui::Point{centre.x + distance / std::sqrt(2.0), centre.y - distance / std::sqrt(2.0)};
    };
    EXPECT_GT(pixel(alongDiagonal(96.32)).r, 0.9);
    EXPECT_LT(pixel(alongDiagonal(99.4)).r, 0.35);
    EXPECT_LT(pixel(alongDiagonal(75)).r, 0.05) << "inside 0.783 of the radius nothing shows";
    EXPECT_LT(pixel({frame.minX() + 2, frame.minY() + 2}).r, 0.05) << "the neighbouring corner stays clear";
    EXPECT_LT(pixel({frame.maxX() - 2, frame.maxY() - 2}).r, 0.05);

    for (auto [corner, expected] : {std::pair{RectCorner::topLeading, gfx::Point{1, 1}},
                                    {RectCorner::topTrailing, {0, 1}},
                                    {RectCorner::bottomLeading, {1, 0}},
                                    {RectCorner::bottomTrailing, {0, 0}}})
        EXPECT_EQ(RadialCornerHighlight::gradientCenter(corner), expected);
}

TEST_F(CornerHighlightTest, AZeroRadiusHighlightTakesNoSpace) {
    show(RadialCornerHighlight{gfx::Color::white(), RectCorner::topLeading, 0});
    EXPECT_EQ(driver().frame("d").size, (ui::Size{0, 0}));
    EXPECT_LT(pixel({195, 422}).r, 0.02);
}

TEST_F(CornerHighlightTest, TheBadgeIsATenPointDotWithAGlowOutsideItsFrame) {
    // Offered the whole window, the badge still takes 10 × 10.
    show(GradientBadge{gfx::Gradient::evenly({gfx::Color::red(), gfx::Color::blue()}), gfx::Color::white()});
    auto frame = driver().frame("d");
    EXPECT_EQ(frame.size, (ui::Size{10, 10}));
    auto top = pixel({frame.midX(), frame.minY() + 1.5});
    auto bottom = pixel({frame.midX(), frame.maxY() - 1.5});
    EXPECT_GT(top.r, top.b) << "drawn from top to bottom";
    EXPECT_GT(bottom.b, bottom.r);
    EXPECT_GT(pixel({frame.maxX() + 2, frame.midY()}).r, 0.05) << "the glow shows beside the dot";
    EXPECT_LT(pixel({frame.maxX() + 12, frame.midY()}).r, 0.02);
}

}  // namespace
}  // namespace mirevan
