#include <Mirevan/Utilities/DesignSystem/BagelLayer.h>
#include <Mirevan/Utilities/DesignSystem/GradientView.h>
#include <Mirevan/Utilities/DesignSystem/ProgressBarView.h>
#include <Mirevan/Utilities/DesignSystem/RoundedRectView.h>

#include <Graphics/Painter.h>

#include <gtest/gtest.h>

using namespace mirevan;
namespace gfx = platform::gfx;
namespace ui = platform::ui;

TEST(ShapeViewsTests, TheFilledPartFollowsProgressRoundedUpAndTheBarIsAPill) {
    ProgressBarView bar({0, 0, 100, 8});
    const std::pair<double, double> cases[] = {{0, 0}, {1, 100}, {0.001, 1}, {0.5, 50}, {0.505, 51}};
    for (auto [progress, width] : cases) {
        bar.setProgress(progress);
        bar.layoutIfNeeded();
        EXPECT_EQ(bar.filledView()->frame(), (gfx::Rect{0, 0, width, 8})) << progress;
    }
    EXPECT_EQ(bar.layer().cornerRadius(), 4);
    EXPECT_EQ(bar.filledView()->layer().cornerRadius(), 4);
    EXPECT_EQ(bar.filledInnerShadowLayer()->shape(), BagelLayer::Shape{BagelLayer::RoundedRect{4}});
    EXPECT_EQ(bar.filledInnerShadowLayer()->opacity(), 0) << "invisible until the owner raises it";
    EXPECT_EQ(bar.filledView()->colors, (std::vector<gfx::Color>{gfx::Color::clear(), gfx::Color::clear()}));
    EXPECT_EQ(bar.filledView()->backgroundColor(), gfx::Color::white());
}

TEST(ShapeViewsTests, ARoundedRectViewRoundsOnlyItsChosenCorners) {
    RoundedRectView sheet({0, 0, 60, 60}, ui::CACornerMask::minXMinY | ui::CACornerMask::maxXMinY, 20);
    sheet.setBackgroundColor(gfx::Color::black());
    gfx::Image image(60, 60, 1);
    {
        gfx::Painter painter(image);
        painter.clear(gfx::Color::white());
        sheet.layer().node()->draw(painter);
    }
    EXPECT_EQ(image.pixel(1, 1).rgba8(), gfx::Color::white().rgba8()) << "a rounded top corner";
    EXPECT_EQ(image.pixel(1, 58).rgba8(), gfx::Color::black().rgba8()) << "a square bottom corner";
    EXPECT_TRUE(sheet.clipsToBounds());
}
