#include <Graphics/Painter.h>
#include <Graphics/Path.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::gfx;
using Cap = StrokeStyle::Cap;
using Join = StrokeStyle::Join;

TEST(PathStrokeTests, TheBandHoldsThePointsWithinHalfTheWidthShapedByJoinsAndCaps) {
    Path square = Path::rect({0, 0, 100, 60});
    Path line;
    line.moveTo({0, 0});
    line.lineTo({10, 0});
    Path elbow;  // a right angle, open
    elbow.moveTo({0, 0});
    elbow.lineTo({20, 0});
    elbow.lineTo({20, 20});

    struct Case {
        const char* what;
        Path band;
        Point point;
        bool inside;
    };
    const Case cases[] = {
        {"on the edge", square.stroked(4, Cap::butt, Join::round, 0), {50, 0}, true},
        {"just inside the band", square.stroked(4, Cap::butt, Join::round, 0), {50, 1.9}, true},
        {"just outside, inwards", square.stroked(4, Cap::butt, Join::round, 0), {50, 2.1}, false},
        {"just inside, outwards", square.stroked(4, Cap::butt, Join::round, 0), {50, -1.9}, true},
        {"the middle", square.stroked(4, Cap::butt, Join::round, 0), {50, 30}, false},
        {"round corner, within reach", square.stroked(4, Cap::butt, Join::round, 0), {-1.3, -1.3}, true},
        {"round corner, beyond reach", square.stroked(4, Cap::butt, Join::round, 0), {-1.6, -1.6}, false},
        {"mitred corner", square.stroked(4, Cap::butt, Join::miter, 10), {-1.9, -1.9}, true},
        {"mitre over its limit bevels", square.stroked(4, Cap::butt, Join::miter, 1), {-1.6, -1.6}, false},
        {"bevelled corner keeps the chord",
         square.stroked(4, Cap::butt, Join::bevel, 10),
         {-0.9, -0.9},
         true},
        {"butt end", line.stroked(2, Cap::butt), {-0.5, 0}, false},
        {"square end", line.stroked(2, Cap::square), {-0.9, 0.9}, true},
        {"round end", line.stroked(2, Cap::round), {-0.9, 0}, true},
        {"round end, beyond its corner", line.stroked(2, Cap::round), {-0.8, 0.8}, false},
        {"inner side of an open corner", elbow.stroked(4, Cap::butt, Join::round), {18.5, 1.5}, true},
        {"outer side of an open corner", elbow.stroked(4, Cap::butt, Join::round), {21.3, -1.3}, true},
        {"an open path's ends do not join", elbow.stroked(4, Cap::butt, Join::round), {1, 10}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.band.contains(c.point), c.inside) << c.what;

    EXPECT_TRUE(square.stroked(0).isEmpty());
    EXPECT_EQ(square.stroked(4, Cap::butt, Join::round, 0)
                  .boundingRect()
                  .inset(EdgeInsets::all(-0.01))
                  .contains({-2, -2}),
              true);
}

TEST(PathStrokeTests, FillingTheBandPaintsWhatStrokingPaints) {
    // A pill with curved ends and a wide band, at the scale of a phone's screen.
    Path outline = Path::roundedRect({10, 10, 120, 48}, 24);
    StrokeStyle style;
    style.lineWidth = 6;
    style.join = Join::round;
    Image stroked(140 * 3, 68 * 3, 3), filled(140 * 3, 68 * 3, 3);
    {
        Painter painter(stroked);
        painter.stroke(outline, Color::black(), style);
    }
    {
        Painter painter(filled);
        painter.fill(outline.stroked(6, Cap::butt, Join::round, 0), Color::black());
    }
    double worst = 0, total = 0;
    for (int y = 0; y < stroked.pixelHeight(); ++y)
        for (int x = 0; x < stroked.pixelWidth(); ++x) {
            double d = std::abs(stroked.pixel(x, y).a - filled.pixel(x, y).a);
            worst = std::max(worst, d);
            total += d;
        }
    EXPECT_LT(worst, 0.15) << "no seams or gaps, only antialiasing differences";
    EXPECT_LT(total / (stroked.pixelWidth() * stroked.pixelHeight()), 0.0005);
}
