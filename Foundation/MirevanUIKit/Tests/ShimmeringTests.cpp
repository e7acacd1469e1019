#include "KitFixture.h"

#include <MirevanUIKit/ShimmerAnimation.h>

namespace mirevan {
namespace {

using namespace testing;

// A white 100-point block on black: the red channel drawn is the mask's opacity.
class ShimmeringTest : public KitFixture {
protected:
    void show(bool isShimmering, std::optional<double> intermediateOpacity = std::nullopt) {
        host(ui::ZStack(
            ui::Alignment::center(),
            {ui::Color::black() | ui::ignoresSafeArea(),
             ui::AnyView(ui::Color::white()) | ui::frame(100, 40) |
                 shimmering(isShimmering, {0.2, 1, 0.2}, intermediateOpacity, ui::Animation::linear(1.8)) |
                 ui::accessibilityIdentifier("block")}));
        block_ = driver().frame("block");
    }
    // Moves the clock on, drawing every frame as a window would.
    void run(double seconds) {
        for (int i = 0, n = int(std::lround(seconds * 60)); i < n; ++i) {
            driver().advance(1.0 / 60);
            window().render();
        }
    }
    double shown(double x) { return pixel({block_.minX() + x, block_.midY()}).r; }
    ui::Rect block_;
};

TEST_F(ShimmeringTest, TheBrightStripeSweepsAcrossAgainAndAgain) {
    EXPECT_EQ(shimmeringBandOffset(0), -2);
    EXPECT_EQ(shimmeringBandOffset(0.5), -1);
    EXPECT_EQ(shimmeringBandOffset(1.4), 0);

    show(true);
    window().render();
    EXPECT_NEAR(shown(50), 0.2, 0.03) << "at the start only the trailing block covers the view";
    run(0.9);
    EXPECT_NEAR(shown(50), 1, 0.05) << "half way the bright stop is in the middle";
    EXPECT_NEAR(shown(2), 0.2, 0.05);
    run(0.9);
    EXPECT_NEAR(shown(50), 0.2, 0.05) << "at the end only the leading block";
    run(0.95);
    EXPECT_NEAR(shown(50), 1, 0.06) << "the second sweep";
}

TEST_F(ShimmeringTest, NotShimmeringShowsTheWholeViewAndNearTheEndsTheIntermediateOpacity) {
    show(false);
    run(2);
    EXPECT_NEAR(shown(50), 1, 0.02);
    EXPECT_NEAR(shown(2), 1, 0.02);

    show(true, 1.0);
    run(0.1);
    EXPECT_GT(shown(50), 0.9) << "the start of a sweep is near its end: the layer shows it all";
    run(0.8);
    // From a progress of 0.75 on the layer fades back in; in the middle of the sweep it has faded out.
    EXPECT_NEAR(shown(2), 0.2, 0.06);
}

}  // namespace
}  // namespace mirevan
