#include <Mirevan/Utilities/DesignSystem/GradientView.h>

#include <Graphics/Painter.h>
#include <UI/Kit/CAGradientLayer.h>
#include <UI/Kit/UIControls.h>

#include <gtest/gtest.h>

using namespace mirevan;
namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

// The view drawn over white at one pixel per point.
gfx::Image drawnGradient(ui::UIView& view) {
    gfx::Image image(int(view.bounds().width()), int(view.bounds().height()), 1);
    gfx::Painter painter(image);
    painter.clear(gfx::Color::white());
    view.layer().node()->draw(painter);
    return image;
}

bool gradientSameRgb(gfx::Color a, gfx::Color b) {
    return std::abs(a.r - b.r) < 0.03 && std::abs(a.g - b.g) < 0.03 && std::abs(a.b - b.b) < 0.03;
}

}  // namespace

TEST(GradientViewsTests, ANewGradientRunsFromClearAtTheTopToTheDarkDefault) {
    GradientView view({0, 0, 20, 100});
    const auto image = drawnGradient(view);
    EXPECT_TRUE(gradientSameRgb(image.pixel(10, 0), gfx::Color::white())) << "transparent at the top";
    EXPECT_TRUE(gradientSameRgb(image.pixel(10, 99), gfx::Color::hex(0x18202B)));

    // The fields have no observers: a direction alone changes nothing until the layer is updated.
    view.direction = GradientDirection::leftToRight;
    EXPECT_EQ(view.gradientLayer().endPoint(), (gfx::Point{0, 1}));
    view.updateLayer();
    EXPECT_EQ(view.gradientLayer().endPoint(), (gfx::Point{1, 0}));
}

TEST(GradientViewsTests, SettingColorsKeepsOrResetsTheOtherEnd) {
    const auto red = gfx::Color::red(), blue = gfx::Color::blue(), green = gfx::Color::green();
    struct Case {
        const char* name;
        std::vector<gfx::Color> colors;
        std::optional<std::vector<double>> locations;
        std::optional<gfx::Color> first, second;
        std::vector<gfx::Color> expectedColors;
        std::vector<double> expectedLocations;
    };
    const Case cases[] = {
        {"three colours reset to the default pair",
         {red, green, blue},
         std::vector<double>{0, 0.5, 1},
         red,
         std::nullopt,
         {red, gfx::Color::hex(0x18202B)},
         {0, 1}},
        {"two nils keep a pair and its end",
         {red, blue},
         std::vector<double>{0, 0.6},
         std::nullopt,
         std::nullopt,
         {red, blue},
         {0, 0.6}},
        {"one colour keeps the other end",
         {red, blue},
         std::nullopt,
         std::nullopt,
         green,
         {red, green},
         {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GradientView view;
        view.colors = c.colors;
        view.locations = c.locations;
        view.setColors(c.first, c.second);
        EXPECT_EQ(view.gradientLayer().colors(), c.expectedColors);
        EXPECT_EQ(view.gradientLayer().locations(), c.expectedLocations);
    }
}

TEST(GradientViewsTests, APassingGradientLetsTouchesThroughEvenOnItsButtons) {
    auto screen = std::make_shared<ui::UIView>(gfx::Rect{0, 0, 200, 200});
    auto fade = std::make_shared<GradientView>(gfx::Rect{0, 0, 200, 100});
    auto button = std::make_shared<ui::UIButton>(gfx::Rect{10, 10, 50, 30});
    screen->addSubview(fade);
    fade->addSubview(button);
    EXPECT_EQ(screen->hitTest({20, 20}, nullptr), button.get());
    EXPECT_EQ(screen->hitTest({100, 80}, nullptr), fade.get());
    fade->isPassGestures = true;
    EXPECT_EQ(screen->hitTest({20, 20}, nullptr), screen.get());
    EXPECT_EQ(screen->hitTest({100, 80}, nullptr), screen.get());
}

TEST(GradientViewsTests, TheOlderGradientIsTransparentUntilAColourIsSet) {
    QZGradientView view({0, 0, 20, 100});
    EXPECT_TRUE(gradientSameRgb(drawnGradient(view).pixel(10, 99), gfx::Color::white()));
    view.setSecondColor(gfx::Color::black());
    const auto image = drawnGradient(view);
    EXPECT_TRUE(gradientSameRgb(image.pixel(10, 0), gfx::Color::white()));
    EXPECT_TRUE(gradientSameRgb(image.pixel(10, 99), gfx::Color::black()));
}
