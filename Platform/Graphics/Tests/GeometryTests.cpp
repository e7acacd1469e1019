#include <Graphics/AffineTransform.h>
#include <Graphics/Color.h>
#include <Graphics/GeometryHash.h>
#include <Graphics/Gradient.h>
#include <Graphics/Path.h>
#include <Graphics/Rect.h>

#include <gtest/gtest.h>

#include <unordered_set>

using namespace platform::gfx;

TEST(GeometryTests, RectInsetsIntersectionsAndNegativeInsets) {
    Rect r{10, 20, 100, 50};
    EXPECT_EQ(r.inset({5, 10, 5, 10}), Rect(20, 25, 80, 40));
    EXPECT_EQ(r.inset(EdgeInsets::all(-10)), Rect(0, 10, 120, 70));
    EXPECT_EQ(r.intersection({50, 0, 100, 30}), Rect(50, 20, 60, 10));
    EXPECT_TRUE(r.intersection({500, 500, 1, 1}).isEmpty());
    EXPECT_TRUE(r.contains({10, 20}));
    EXPECT_FALSE(r.contains({110, 20}));  // max edges are outside
}

TEST(GeometryTests, TransformsConcatenateInOrderAndInvert) {
    auto t = AffineTransform::scale(2, 3).concatenating(AffineTransform::translation(10, 5));
    EXPECT_EQ(t.apply({1, 1}), (Point{12, 8}));
    Point back = t.inverted().apply({12, 8});
    EXPECT_NEAR(back.x, 1, 1e-12);
    EXPECT_NEAR(back.y, 1, 1e-12);
}

TEST(GeometryTests, HexColours) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> rgba;
    } cases[] = {
        {"#FF8000", 0xFF8000FF}, {"ff8000", 0xFF8000FF},    {"#0F08", std::nullopt},
        {"#0f0", 0x00FF00FF},    {"#11223380", 0x11223380}, {"#GG0000", std::nullopt},
        {"", std::nullopt},      {"#12345", std::nullopt},
    };
    for (const auto& c : cases) {
        auto color = Color::parseHex(c.text);
        ASSERT_EQ(color.has_value(), c.rgba.has_value()) << c.text;
        if (color) {
            EXPECT_EQ(color->rgba8(), *c.rgba) << c.text;
        }
    }
    EXPECT_EQ(Color::hex(0x1E90FF, 0.5).rgba8(), 0x1E90FF80u);
}

TEST(GeometryTests, GradientInterpolatesBetweenStops) {
    Gradient g = Gradient::evenly({Color::black(), Color::white()});
    EXPECT_EQ(g.colorAt(-1), Color::black());
    EXPECT_EQ(g.colorAt(0.5).rgba8(), 0x808080FFu);
    EXPECT_EQ(g.colorAt(2), Color::white());
}

TEST(GeometryTests, RoundedShapesContainTheRightPoints) {
    Rect r{0, 0, 100, 40};
    Path rounded = Path::roundedRect(r, 10);
    EXPECT_TRUE(rounded.contains({50, 20}));
    EXPECT_TRUE(rounded.contains({10, 1}));
    EXPECT_FALSE(rounded.contains({0.5, 0.5}));  // cut off by the corner
    Path perCorner = Path::roundedRect(r, RectangleCornerRadii{0, 0, 0, 20});
    EXPECT_TRUE(perCorner.contains({0.5, 0.5}));    // square top-leading corner
    EXPECT_FALSE(perCorner.contains({99.5, 0.5}));  // rounded top-trailing corner
    Path capsule = Path::capsule(r);
    EXPECT_FALSE(capsule.contains({2, 2}));
    EXPECT_TRUE(capsule.contains({2, 20}));
    Path circle = Path::circle(r);  // 40-point circle centred in the rectangle
    EXPECT_TRUE(circle.contains({50, 20}));
    EXPECT_FALSE(circle.contains({25, 20}));
    EXPECT_EQ(circle.boundingRect(), Rect(30, 0, 40, 40));
}

TEST(GeometryTests, ContinuousCornersReachFurtherAndOversizedRadiiStayInside) {
    Rect r{0, 0, 200, 100};
    Path continuous = Path::roundedRect(r, 20, RoundedCornerStyle::continuous);
    Path circular = Path::roundedRect(r, 20, RoundedCornerStyle::circular);
    Point nearCorner{15, 1};  // inside the circular corner, outside the smoother continuous one
    EXPECT_TRUE(circular.contains(nearCorner));
    EXPECT_FALSE(continuous.contains(nearCorner));
    EXPECT_TRUE(continuous.contains({100, 50}));
    Path huge = Path::roundedRect(r, 500, RoundedCornerStyle::continuous);
    EXPECT_EQ(huge.boundingRect(), r);
    EXPECT_TRUE(huge.contains({100, 1}));
}

TEST(GeometryTests, EqualGeometryHashesAlikeAndKeysHashedContainers) {
    std::hash<Point> point;
    std::hash<Rect> rect;
    EXPECT_EQ(point({0.0, -0.0}), point({-0.0, 0.0}));  // negative zero is zero
    EXPECT_EQ(rect({-0.0, 1, 2, 3}), rect({0, 1, 2, 3}));
    // Components are ordered: swapping them makes another key.
    EXPECT_NE(point({1, 2}), point({2, 1}));
    EXPECT_NE(std::hash<Size>{}({1, 2}), std::hash<Size>{}({2, 1}));
    EXPECT_NE(rect({0, 0, 1, 2}), rect({1, 2, 0, 0}));
    std::unordered_set<Rect> frames{{0, 0, 10, 10}, {0, 0, 10, 10}, {-0.0, 0, 10, 10}, {0, 0, 10, 11}};
    EXPECT_EQ(frames.size(), 2u);
}
