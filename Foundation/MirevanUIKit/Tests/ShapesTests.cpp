#include "KitFixture.h"

#include <MirevanUIKit/Shapes.h>

namespace mirevan {
namespace {

using namespace testing;

TEST(CustomRoundedRectTests, EachCornerTakesItsOwnRadiusElseItsGroupsElseNone) {
    struct Case {
        std::map<UIRectCorner, double> rounds;
        double topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {{{UIRectCorner::top(), 16}}, 16, 16, 0, 0},
        {{{UIRectCorner::topLeft(), 8}, {UIRectCorner::top(), 16}}, 8, 16, 0, 0},
        {{}, 0, 0, 0, 0},
        {{{UIRectCorner::allCorners(), 5}, {UIRectCorner::bottomRight(), 1}}, 5, 5, 5, 1},
    };
    for (const auto& c : cases) {
        CustomRoundedRect shape(c.rounds);
        EXPECT_EQ(shape.radius(UIRectCorner::topLeft()), c.topLeft);
        EXPECT_EQ(shape.radius(UIRectCorner::topRight()), c.topRight);
        EXPECT_EQ(shape.radius(UIRectCorner::bottomLeft()), c.bottomLeft);
        EXPECT_EQ(shape.radius(UIRectCorner::bottomRight()), c.bottomRight);
    }
    // Top corners rounded, bottom ones square: the path reaches the bottom corners but not the top ones.
    auto path = CustomRoundedRect(16, UIRectCorner::top()).bezierPath({0, 0, 100, 50});
    auto bounds = path.boundingRect();
    EXPECT_NEAR(bounds.width(), 100, 0.01);
    EXPECT_NEAR(bounds.height(), 50, 0.01);
}

TEST(FadedEdgeMaskTests, StopsArePlacedInTheStripAndLimitedToIt) {
    using Geometry = FadedEdgeMask::Geometry;
    auto gradual = FadedEdgeMask::Configuration::gradual(100);
    double length = gradual.length(Geometry{844, 34});
    EXPECT_EQ(length, 134);
    auto stops = FadedEdgeMask::gradientStops(gradual, length);
    ASSERT_EQ(stops.size(), 4u);
    EXPECT_DOUBLE_EQ(stops[1].location, 100.0 / 134);
    EXPECT_DOUBLE_EQ(stops[2].location, 130.0 / 134);
    EXPECT_DOUBLE_EQ(stops[3].location, 1);
    EXPECT_NEAR(stops[1].color.a, 0.7, 1e-9) << "the strip hides what the stop does not show";

    auto noInset = FadedEdgeMask::gradientStops(gradual, gradual.length(Geometry{844, 0}));
    EXPECT_EQ(noInset[1].location, 1);
    EXPECT_EQ(noInset[2].location, 1);
    auto empty = FadedEdgeMask::gradientStops(gradual, 0);
    EXPECT_EQ(empty[1].location, 0);

    auto other = FadedEdgeMask::Configuration::gradual(100);
    other.length = [](const Geometry&) { return 1.0; };
    EXPECT_EQ(other, gradual) << "the functions take no part in equality";
}

class FadedEdgeTest : public KitFixture {
protected:
    // White content over black: the red channel drawn is the mask's opacity.
    void showFaded(ui::Modifier mask) {
        host(ui::ZStack(ui::Alignment::center(),
                        {ui::Color::black() | ui::ignoresSafeArea(),
                         ui::Color::white() | ui::ignoresSafeArea() | std::move(mask)}));
    }
};

TEST_F(FadedEdgeTest, TheTopFadeStartsAtTheSafeArea) {
    showFaded(fadedEdge(ui::Edge::top, 20));
    struct Case {
        double y, alpha;
    };
    for (auto c : {Case{20, 0}, Case{46, 0}, Case{57, 0.5}, Case{70, 1}, Case{800, 1}})
        EXPECT_NEAR(pixel({195, c.y}).r, c.alpha, 0.04) << "y " << c.y;
}

TEST_F(FadedEdgeTest, TheGradualBottomFadeMeetsItsStops) {
    showFaded(fadedEdgeMask(ui::Edge::bottom, FadedEdgeMask::Configuration::gradual(100)));
    // The strip runs 134 points up from the bottom edge (844): 1 at 710, 0.3 at 810, 0.05 at 840.
    struct Case {
        double y, alpha;
    };
    for (auto c : {Case{700, 1}, Case{760, 0.65}, Case{810, 0.3}, Case{825, 0.175}, Case{843.5, 0.01}})
        EXPECT_NEAR(pixel({195, c.y}).r, c.alpha, 0.04) << "y " << c.y;
}

TEST_F(FadedEdgeTest, WithoutAConfigurationNothingFades) {
    showFaded(fadedEdgeMask(ui::Edge::top, std::nullopt));
    for (double y : {1.0, 30.0, 422.0, 843.0}) EXPECT_NEAR(pixel({195, y}).r, 1, 0.01) << "y " << y;
}

TEST_F(FadedEdgeTest, TheGlowBorderAddsNothingWhileOff) {
    auto card = [](bool visible) {
        return ui::ZStack(ui::Alignment::center(),
                          {ui::Color::black() | ui::ignoresSafeArea(),
                           ui::Color::black() | ui::frame(100, 60) |
                               glowBorder([](const gfx::Rect& r) { return gfx::Path::roundedRect(r, 12); },
                                          visible, gfx::Color::white(), ui::Transition::opacity()) |
                               ui::accessibilityIdentifier("card")});
    };
    host(card(false));
    double top = driver().frame("card").minY();
    for (double dy : {-2.0, 0.5, 3.0}) EXPECT_NEAR(pixel({195, top + dy}).r, 0, 0.01);
    host(card(true));
    EXPECT_GT(pixel({195, top + 0.5}).r, 0.5) << "the stroke along the top edge";
    EXPECT_GT(pixel({195, top - 1.5}).r, 0.02) << "its glow reaches out";
}

}  // namespace
}  // namespace mirevan
