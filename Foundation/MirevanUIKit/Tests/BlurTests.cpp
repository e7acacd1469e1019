#include "KitFixture.h"

#include <MirevanUIKit/Blur.h>
#include <MirevanUIKit/BlurView.h>

namespace mirevan {
namespace {

using namespace testing;
using ui::UIAccessibility;
using Effect = BlurStyle::Effect;

// Vertical black and white stripes, 4 points wide: a blur turns them into an even grey.
ui::AnyView stripes() {
    std::vector<ui::AnyView> columns;  // 384 points wide, from x 3
    for (int i = 0; i < 96; ++i)
        columns.push_back(ui::Color(i % 2 ? gfx::Color::white() : gfx::Color::black()) |
                          ui::frame(4, std::nullopt));
    return ui::HStack(ui::VerticalAlignment::center, 0, columns) | ui::ignoresSafeArea();
}

class BlurTest : public KitFixture {
protected:
    void TearDown() override {
        UIAccessibility::setReduceTransparencyEnabled(false);
        KitFixture::TearDown();
    }
    ui::AnyView blurOverStripes(BlurStyle style) {
        return ui::ZStack(ui::Alignment::center(), {stripes(), Blur{style} | ui::frame(200, 200)});
    }
};

TEST_F(BlurTest, ABlurBlursTheContentBehindIt) {
    host(blurOverStripes(BlurStyle::light()));
    // Outside the blur the stripes stay sharp; inside, neighbouring columns look alike.
    gfx::Color black = pixel({5, 422}), white = pixel({9, 422});
    EXPECT_TRUE(near(black, gfx::Color::black())) << black.r;
    EXPECT_TRUE(near(white, gfx::Color::white())) << white.r;
    gfx::Color a = pixel({194, 422}), b = pixel({198, 422});
    EXPECT_NEAR(a.r, b.r, 0.05);
    EXPECT_GT(a.r, 0.3);
    EXPECT_LT(a.r, 0.95);
}

TEST_F(BlurTest, StylesFollowReduceTransparencyAlsoWhileShown) {
    struct Case {
        const char* name;
        BlurStyle style;
        bool reduced;
        std::optional<gfx::Color> background;  // the view's own fill (the tint or the fallback)
        std::optional<Effect> effect;          // the shown material, none when hidden
    };
    const Case cases[] = {
        {"default", BlurStyle::defaultStyle(), false, gfx::Color::black().opacity(0.35), Effect::light},
        {"default reduced", BlurStyle::defaultStyle(), true, gfx::Color::black().opacity(0.35),
         Effect::systemUltraThinMaterialDark},
        {"light", BlurStyle::light(), false, std::nullopt, Effect::systemMaterialLight},
        {"light reduced", BlurStyle::light(), true, gfx::Color{0.9, 0.9, 0.9, 0.98}, std::nullopt},
        {"dark reduced", BlurStyle::dark(), true, gfx::Color{0.35, 0.35, 0.35, 0.98}, std::nullopt},
        {"plain fallback", BlurStyle::light(BlurStyle::ReducedTransparencyStyle::blurDefault()), true,
         std::nullopt, Effect::systemMaterialLight},
    };
    for (const auto& c : cases) {
        for (bool flipWhileShown : {false, true}) {
            UIAccessibility::setReduceTransparencyEnabled(flipWhileShown ? !c.reduced : c.reduced);
            auto view = std::make_shared<BlurView>(gfx::Rect{0, 0, 100, 100}, c.style);
            if (flipWhileShown) UIAccessibility::setReduceTransparencyEnabled(c.reduced);
            SCOPED_TRACE(std::string(c.name) + (flipWhileShown ? ", flipped while shown" : ""));
            EXPECT_EQ(view->backgroundColor(), c.background);
            EXPECT_EQ(view->blurView()->isHidden(), !c.effect);
            if (c.effect) {
                EXPECT_EQ(view->blurView()->effect(), c.effect);
            }
        }
    }
}

TEST_F(BlurTest, ReducedTransparencyRedrawsABlurOnScreen) {
    host(blurOverStripes(BlurStyle::light()));
    gfx::Color blurred = pixel({195, 422});
    UIAccessibility::setReduceTransparencyEnabled(true);
    driver().settle();
    gfx::Color solid = pixel({195, 422});
    EXPECT_TRUE(near(solid, gfx::Color{0.9, 0.9, 0.9, 1}, 0.03)) << solid.r << " " << solid.g;
    EXPECT_FALSE(near(blurred, solid, 0.03));
    UIAccessibility::setReduceTransparencyEnabled(false);
    driver().settle();
    EXPECT_TRUE(near(pixel({195, 422}), blurred));
}

TEST_F(BlurTest, OpaqueColorHidesTheBlurUntilCleared) {
    auto view = std::make_shared<BlurView>(gfx::Rect{0, 0, 100, 100}, BlurStyle::defaultStyle());
    view->setOpaqueColor(gfx::Color::red());
    EXPECT_EQ(view->backgroundColor(), gfx::Color::red());
    EXPECT_TRUE(view->blurView()->isHidden());
    view->setOpaqueColor(std::nullopt);
    EXPECT_EQ(view->backgroundColor(), gfx::Color::black().opacity(0.35));
    EXPECT_FALSE(view->blurView()->isHidden());
}

TEST_F(BlurTest, PartialIntensityHoldsTheBlurPartWay) {
    double full = ui::UIVisualEffectView::material(Effect::systemMaterialLight).blurRadius;
    for (double intensity : {0.8, 0.5, -1.0}) {
        auto view = std::make_shared<BlurView>(gfx::Rect{0, 0, 100, 100}, BlurStyle::light(), intensity);
        auto* partial = dynamic_cast<CustomIntensityVisualEffectView*>(view->blurView().get());
        ASSERT_TRUE(partial);
        ASSERT_TRUE(partial->animator());
        double fraction = std::max(0.0, intensity);
        EXPECT_DOUBLE_EQ(partial->animator()->fractionComplete(), fraction);
        EXPECT_NEAR(partial->layer().presentation()->backdropBlurRadius(), full * fraction, 0.01);
        // A new style replaces the animator, held at the same fraction.
        auto before = partial->animator();
        view->setStyle(BlurStyle::dark());
        EXPECT_NE(partial->animator(), before);
        EXPECT_EQ(before->state(), ui::UIViewPropertyAnimator::State::inactive);
    }
    auto fullView = std::make_shared<BlurView>(gfx::Rect{0, 0, 100, 100}, BlurStyle::light(), 1);
    EXPECT_FALSE(dynamic_cast<CustomIntensityVisualEffectView*>(fullView->blurView().get()));
}

TEST(BlurStyleTests, GradientFallbackSpacesItsStopsEvenly) {
    using Reduced = BlurStyle::ReducedTransparencyStyle;
    auto three = std::get<Reduced::Gradient>(
        Reduced::gradient({gfx::Color::red(), gfx::Color::green(), gfx::Color::blue()}, {0, 0}, {0, 1})
            .value);
    ASSERT_EQ(three.stops.size(), 3u);
    EXPECT_EQ(three.stops[1].location, 0.5);
    EXPECT_EQ(three.stops[2].location, 1);
    auto one = std::get<Reduced::Gradient>(Reduced::gradient({gfx::Color::red()}, {0, 0}, {0, 1}).value);
    ASSERT_EQ(one.stops.size(), 1u);
    EXPECT_EQ(one.stops[0].location, 0);
    auto scheme = BlurStyle::light();
    scheme.colorScheme = BlurStyle::ColorScheme::dark;
    EXPECT_NE(scheme, BlurStyle::light());
}

}  // namespace
}  // namespace mirevan
