#include <UI/Kit/CAShapeLayer.h>

#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;
namespace gfx = platform::gfx;

namespace {

// Straight red of the pixel at a point of the image (in points).
double brightness(const gfx::Image& image, gfx::Point p) {
    return image.pixel(int(p.x * image.scale()), int(p.y * image.scale())).r;
}

std::shared_ptr<CALayer> blackBackdrop() {
    auto backdrop = CALayer::layer();
    backdrop->setFrame({0, 0, 160, 100});
    backdrop->setBackgroundColor(gfx::Color::black());
    return backdrop;
}

}  // namespace

// A ring layer's inner glow: a white shadow cast by the outline's band, kept inside the outline by a
// mask of that outline.
TEST(KitShadowPathTests, AMaskedBandShadowGlowsOnlyInsideTheEdge) {
    ManualClockScope clock;
    const gfx::Rect frame{20, 20, 120, 60};
    const gfx::Path outline = gfx::Path::roundedRect({0, 0, frame.width(), frame.height()}, 24);
    auto glowing = [&](bool masked, double opacity) {
        auto backdrop = blackBackdrop();
        auto rim = CAShapeLayer::layer();
        rim->setFrame(frame);
        rim->setPath(outline);
        rim->setFillColor(std::nullopt);
        rim->setShadowColor(gfx::Color::white());
        rim->setShadowRadius(2);
        rim->setShadowOpacity(1);
        rim->setShadowOffset({0, 0});
        rim->setShadowPath(outline.stroked(2, gfx::StrokeStyle::Cap::butt, gfx::StrokeStyle::Join::round, 0));
        rim->setOpacity(opacity);
        if (masked) {
            auto mask = CAShapeLayer::layer();  // no frame of its own: its path draws all the same
            mask->setPath(outline);
            rim->setMask(mask);
            rim->setMasksToBounds(true);
        }
        backdrop->addSublayer(rim);
        return backdrop->snapshot();
    };

    const gfx::Point insideTop{80, 21}, outsideTop{80, 19}, middle{80, 50};
    const gfx::Point outsideCorner{26, 26};  // within the bounds, past the rounded corner
    auto masked = glowing(true, 1), open = glowing(false, 1);
    EXPECT_GT(brightness(masked, insideTop), 0.3);
    EXPECT_LT(brightness(masked, outsideTop), 0.02);
    EXPECT_LT(brightness(masked, outsideCorner), 0.02);
    EXPECT_LT(brightness(masked, middle), 0.02);
    // Without the mask the band glows on both sides of the edge.
    EXPECT_GT(brightness(open, outsideTop), 0.3);
    EXPECT_GT(brightness(open, outsideCorner), 0.1);
    EXPECT_NEAR(brightness(open, insideTop), brightness(masked, insideTop), 0.02);
    // The layer's opacity fades its shadow.
    EXPECT_NEAR(brightness(glowing(true, 0.6), insideTop), 0.6 * brightness(masked, insideTop), 0.03);
}

TEST(KitShadowPathTests, AShadowPathCastsTheShadowInsteadOfTheContentAndIsClippedWithIt) {
    ManualClockScope clock;
    auto shadowed = [](bool clipped) {
        auto backdrop = blackBackdrop();
        auto square = CALayer::layer();
        square->setFrame({10, 10, 20, 20});
        square->setBackgroundColor(gfx::Color::red());
        square->setShadowColor(gfx::Color::white());
        square->setShadowRadius(0);
        square->setShadowOpacity(1);
        square->setShadowOffset({0, 30});
        square->setShadowPath(gfx::Path::rect({40, 0, 20, 20}));
        square->setMasksToBounds(clipped);
        backdrop->addSublayer(square);
        return backdrop->snapshot();
    };
    auto free = shadowed(false), clipped = shadowed(true);
    EXPECT_GT(brightness(free, {60, 50}), 0.9) << "cast by the path, moved by the offset";
    EXPECT_LT(brightness(free, {20, 50}), 0.02) << "not by the square itself";
    EXPECT_LT(brightness(clipped, {60, 50}), 0.02) << "outside the bounds of a layer that clips";
}
