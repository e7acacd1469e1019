#include <MirevanUIKit/Geometry.h>

#include <gtest/gtest.h>

namespace mirevan {
namespace {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

TEST(GeometryTests, ClampedKeepsItsInitialValueAndClampsEveryWrite) {
    Clamped<int> value(15, 0, 10);
    EXPECT_EQ(value.get(), 15);
    value = 15;
    EXPECT_EQ(value.get(), 10);
    value = -3;
    EXPECT_EQ(value.get(), 0);
    value.modify([](int& v) { v += 30; });
    EXPECT_EQ(value.get(), 10);
    EXPECT_EQ(Clamped<int>(std::nullopt, 4, 9).get(), 4);
}

TEST(GeometryTests, IndexClamping) {
    EXPECT_EQ(clampedIndex(3, 3, 1), std::nullopt);
    EXPECT_EQ(clampedIndex(0, 5, 9), 4);
    EXPECT_EQ(clampedIndex(0, 5, -2), 0);
}

TEST(GeometryTests, AspectSizes) {
    EXPECT_EQ(aspectSize({100, 50}, AspectContentMode::fit, {100, 100}), (gfx::Size{100, 50}));
    EXPECT_EQ(aspectSize({100, 50}, AspectContentMode::fill, {100, 100}), (gfx::Size{200, 100}));
    EXPECT_EQ(aspectSize({50, 100}, AspectContentMode::fit, {100, 100}), (gfx::Size{50, 100}));
}

TEST(GeometryTests, HexColours) {
    for (const char* text : {"#FF8800", "0xFF8800", "FF8800"}) {
        auto color = colorHexString(text);
        ASSERT_TRUE(color) << text;
        EXPECT_EQ(hexValue(*color), 0xFF8800u) << text;
        EXPECT_EQ(color->a, 1);
    }
    EXPECT_FALSE(colorHexString(""));
    EXPECT_FALSE(colorHexString("GG0000"));
    EXPECT_EQ(hexValue(colorHex(0xFFFFFF)), 0xFFFFFFu);
    EXPECT_EQ(hexValue(colorHex(0x000000)), 0u);
    EXPECT_EQ(hexValue(gfx::Color{1.5, -0.2, 0.5, 1}), 0xFF007Fu);  // extended range is limited
}

TEST(GeometryTests, EdgesAndInsets) {
    EXPECT_EQ(edgeType(ui::Edge::trailing), EdgeType(HorizontalEdge::trailing));
    EXPECT_EQ(edgeType(ui::Edge::top), EdgeType(VerticalEdge::top));
    EXPECT_EQ(edgeInsets(ui::EdgeSet::horizontal(), 25), (gfx::EdgeInsets{0, 25, 0, 25}));
    EXPECT_EQ(replacing({1, 2, 3, 4}, ui::EdgeSet::vertical(), 9), (gfx::EdgeInsets{9, 2, 9, 4}));
    EXPECT_EQ(inset({1, 2, 3, 4}, ui::Edge::bottom), 3);
}

TEST(GeometryTests, PointsInRectangles) {
    gfx::Rect r{10, 20, 100, 50};
    EXPECT_EQ(unitPosition({60, 45}, r), (gfx::Point{0.5, 0.5}));
    EXPECT_EQ(pointAt(r, {0.5, 0.5}), (gfx::Point{60, 45}));
    EXPECT_EQ(rounded({1.5, -1.5}), (gfx::Point{2, -2}));
    EXPECT_EQ(dot(gfx::Size{2, 3}, gfx::Size{4, 5}), 23);
}

}  // namespace
}  // namespace mirevan
