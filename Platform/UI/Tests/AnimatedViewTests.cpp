#include "HostFixture.h"

#include <Reactive/Published.h>

#include <filesystem>

namespace platform::ui::testing {
namespace {

struct Model : platform::ObservableObject {
    platform::Published<double> x{this, 0};
    platform::Published<bool> shown{this, false};
};

// A square whose offset and opacity follow the model, with an optional animation on `x`.
struct Square {
    ObservedObject<Model> model;
    std::optional<Animation> onX;
    bool useValueAnimation = false;
    AnyView body() const {
        AnyView v = Color(gfx::Color::blue()) | frame(50, 50) | accessibilityIdentifier("square") |
                    offset(model->x, 0) | opacity(model->x > 0 ? 0.5 : 1) | accessibilityIdentifier("fade");
        if (useValueAnimation) v = v | animation(onX, model->x.value());
        return VStack{v};
    }
};

struct Popup {
    ObservedObject<Model> model;
    Transition enter = Transition::opacity();
    AnyView body() const {
        return ZStack{Color(gfx::Color::white()) | frame(300, 300),
                      when(model->shown, Color(gfx::Color::red()) | frame(100, 100) |
                                             accessibilityIdentifier("popup") | ui::transition(enter))};
    }
};

class AnimatedViewTests : public HostFixture {
protected:
    std::shared_ptr<Model> model = std::make_shared<Model>();
    double squareX() { return frameOf("square").minX(); }
    // Each drawing modifier writes its own node: the opacity one sits under the identifier's.
    Node* fadeLayer() { return driver().find("fade")->children().at(0).get(); }
    // The node the transition writes, above the identified one.
    Node* popupLayer() {
        Node* n = driver().find("popup");
        return n ? n->parent() : nullptr;
    }
};

// A spring taking over a running animation: with a blend duration it carries on along the old path
// for a moment (keeping its speed), without one it sets off from rest; both end at the new target.
TEST_F(AnimatedViewTests, SpringBlendsIntoTheAnimationItReplaces) {
    struct Case {
        double blend;
        bool keepsGoing;
    } cases[] = {{0.4, true}, {0, false}};
    for (const auto& c : cases) {
        model->x = 0;
        host(Square{model, std::nullopt, false});
        double start = squareX();
        withAnimation(Animation::linear(1), [&] { model->x = 100; });
        settle();
        clock->advance(0.5);
        withAnimation(Animation::spring(0.5, 1, c.blend), [&] { model->x = 0; });
        settle();
        clock->advance(1.0 / 60);
        EXPECT_EQ(squareX() > start + 50, c.keepsGoing) << "blend " << c.blend << ": " << squareX() - start;
        clock->advance(2);
        EXPECT_NEAR(squareX(), start, 0.01);
    }
}

TEST_F(AnimatedViewTests, WithAnimationMovesTheNodeEveryFrameOnTheClock) {
    host(Square{model, std::nullopt, false});
    double start = squareX();
    withAnimation(Animation::linear(1), [&] { model->x = 100; });
    settle();
    EXPECT_NEAR(squareX(), start, 0.5);
    clock->advance(0.5);
    EXPECT_NEAR(squareX(), start + 50, 2);
    EXPECT_NEAR(fadeLayer()->opacity, 0.75, 0.02);
    clock->advance(0.6);
    EXPECT_NEAR(squareX(), start + 100, 0.01);
    EXPECT_EQ(fadeLayer()->opacity, 0.5);
    EXPECT_FALSE(viewHost().animator().isAnimating());
    EXPECT_EQ(viewHost().animator().displayLink(), nullptr);
}

TEST_F(AnimatedViewTests, ChangesWithoutAnimationOrWithAnimationsDisabledSnap) {
    host(Square{model, std::nullopt, false});
    double start = squareX();
    model->x = 40;
    settle();
    EXPECT_NEAR(squareX(), start + 40, 0.01);
    Transaction disabled(Animation::linear(1));
    disabled.disablesAnimations = true;
    withTransaction(disabled, [&] { model->x = 80; });
    settle();
    EXPECT_NEAR(squareX(), start + 80, 0.01);
    EXPECT_FALSE(viewHost().animator().isAnimating());
}

TEST_F(AnimatedViewTests, InterruptedAnimationContinuesFromWhereTheNodeIs) {
    host(Square{model, std::nullopt, false});
    double start = squareX();
    withAnimation(Animation::linear(1), [&] { model->x = 100; });
    settle();
    clock->advance(0.5);
    withAnimation(Animation::linear(1), [&] { model->x = 0; });
    settle();
    EXPECT_NEAR(squareX(), start + 50, 2);  // no jump back to 100 or 0
    clock->advance(0.5);
    EXPECT_NEAR(squareX(), start + 25, 2);
}

TEST_F(AnimatedViewTests, ValueAnimationAnimatesOnlyWhenItsValueChanges) {
    host(Square{model, Animation::linear(1), true});
    double start = squareX();
    model->x = 100;  // no transaction: the modifier's animation applies
    settle();
    clock->advance(0.25);
    EXPECT_NEAR(squareX(), start + 25, 2);
    clock->advance(1);
    host(Square{model, std::nullopt, true});
    model->x = 0;  // the modifier says: no animation
    settle();
    EXPECT_NEAR(squareX(), start, 0.01);
}

TEST_F(AnimatedViewTests, CompletionRunsWhenTheAnimationEnds) {
    host(Square{model, std::nullopt, false});
    int done = 0;
    withAnimation(
        Animation::easeOut(0.4), [&] { model->x = 100; }, [&] { ++done; });
    settle();
    clock->advance(0.3);
    EXPECT_EQ(done, 0);
    clock->advance(0.2);
    EXPECT_EQ(done, 1);
    // Nothing to animate: the completion comes at once.
    withAnimation(
        Animation::easeOut(0.4), [] {}, [&] { ++done; });
    settle();
    EXPECT_EQ(done, 2);
}

TEST_F(AnimatedViewTests, InsertionFadesInAndRemovalStaysDrawnUntilItsTransitionEnds) {
    host(Popup{model});
    withAnimation(Animation::linear(0.4), [&] { model->shown = true; });
    settle();
    ASSERT_NE(driver().find("popup"), nullptr);
    clock->advance(0.1);
    EXPECT_NEAR(popupLayer()->opacity, 0.25, 0.05);
    clock->advance(0.4);
    EXPECT_EQ(popupLayer()->opacity, 1);

    int done = 0;
    withAnimation(
        Animation::linear(0.4), [&] { model->shown = false; }, [&] { ++done; });
    settle();
    clock->advance(0.2);
    Node* leaving = popupLayer();
    ASSERT_NE(leaving, nullptr);
    EXPECT_NEAR(leaving->opacity, 0.5, 0.05);
    EXPECT_FALSE(leaving->isUserInteractionEnabled);
    EXPECT_EQ(done, 0);
    clock->advance(0.25);
    EXPECT_EQ(driver().find("popup"), nullptr);
    EXPECT_EQ(done, 1);
}

TEST_F(AnimatedViewTests, RemovalWithoutAnimationIsImmediate) {
    model->shown = true;
    host(Popup{model});
    model->shown = false;
    settle();
    EXPECT_EQ(driver().find("popup"), nullptr);
}

TEST_F(AnimatedViewTests, TransitionsMoveScaleAndCarryTheirOwnAnimation) {
    struct Case {
        const char* name;
        Transition transition;
        std::function<void(const Node&)> checkHalfway;
    };
    const Case cases[] = {
        {"move from the bottom", Transition::move(Edge::bottom),
         [](const Node& n) { EXPECT_NEAR(n.transform.ty, 50, 3); }},
        {"slide in from leading", Transition::slide(),
         [](const Node& n) { EXPECT_NEAR(n.transform.tx, -50, 3); }},
        {"offset", Transition::offset(40, -20), [](const Node& n) { EXPECT_NEAR(n.transform.ty, -10, 2); }},
        {"scale", Transition::scale(), [](const Node& n) { EXPECT_NEAR(n.transform.a, 0.5, 0.05); }},
        {"combined", Transition::opacity().combined(Transition::scale(0.5)),
         [](const Node& n) {
             EXPECT_NEAR(n.opacity, 0.5, 0.05);
             EXPECT_NEAR(n.transform.a, 0.75, 0.05);
         }},
        {"own animation wins", Transition::opacity().animation(Animation::linear(2)),
         [](const Node& n) { EXPECT_NEAR(n.opacity, 0.25, 0.05); }},
        {"identity", Transition::identity(), [](const Node& n) { EXPECT_EQ(n.opacity, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model->shown = false;
        host(Popup{model, c.transition});
        withAnimation(Animation::linear(1), [&] { model->shown = true; });
        settle();
        clock->advance(0.5);
        Node* n = popupLayer();
        ASSERT_NE(n, nullptr);
        c.checkHalfway(*n);
        clock->advance(2);
    }
}

TEST_F(AnimatedViewTests, AsymmetricTransitionUsesEachSideOnItsWay) {
    model->shown = false;
    host(Popup{model, Transition::asymmetric(Transition::identity(), Transition::move(Edge::top))});
    withAnimation(Animation::linear(1), [&] { model->shown = true; });
    settle();
    EXPECT_EQ(popupLayer()->transform.ty, 0);
    clock->advance(1);
    withAnimation(Animation::linear(1), [&] { model->shown = false; });
    settle();
    clock->advance(0.5);
    ASSERT_NE(driver().find("popup"), nullptr);
    EXPECT_NEAR(popupLayer()->transform.ty, -50, 3);
}

// One drawing modifier whose argument follows the model's x (0 → 1), identified for lookup.
struct Styled {
    ObservedObject<Model> model;
    std::function<Modifier(double)> style;
    AnyView body() const {
        return Color(gfx::Color::white()) | frame(100, 100) | style(model->x) |
               accessibilityIdentifier("styled");
    }
};

TEST_F(AnimatedViewTests, DrawingPropertiesInterpolateHalfway) {
    struct Case {
        const char* name;
        std::function<Modifier(double)> style;
        std::function<void(const Node&)> checkHalfway;
    };
    const Case cases[] = {
        {"rotation", [](double x) { return rotationEffect(x * M_PI / 2); },
         [](const Node& n) { EXPECT_NEAR(std::atan2(n.transform.b, n.transform.a), M_PI / 4, 0.01); }},
        {"scale", [](double x) { return scaleEffect(1 + x, 1 + x); },
         [](const Node& n) { EXPECT_NEAR(n.transform.d, 1.5, 0.01); }},
        {"corner radius", [](double x) { return cornerRadius(20 * x); },
         [](const Node& n) { EXPECT_NEAR(n.cornerRadii.topLeading, 10, 0.1); }},
        {"blur radius", [](double x) { return backdropBlur(10 * x + 2); },
         [](const Node& n) { EXPECT_NEAR(n.backdropBlur->radius, 7, 0.1); }},
        {"custom data",
         [](double x) { return animatableEffect<double>(x, [](Node& n, const double& v) { n.zIndex = v; }); },
         [](const Node& n) { EXPECT_NEAR(n.zIndex, 0.5, 0.01); }},
        {"colour",
         [](double x) { return background(Color(x > 0 ? gfx::Color::white() : gfx::Color::black())); },
         [](const Node& n) {
             // The background colour draws in a node of its own beside the content.
             std::function<const Node*(const Node&)> coloured = [&](const Node& m) -> const Node* {
                 if (m.background && std::get<gfx::Color>(*m.background).r < 0.99) return &m;
                 for (auto& c : m.children())
                     if (auto* f = coloured(*c)) return f;
                 return nullptr;
             };
             const Node* bg = coloured(*n.parent());
             ASSERT_NE(bg, nullptr);
             EXPECT_NEAR(std::get<gfx::Color>(*bg->background).r, 0.5, 0.01);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model->x = 0;
        host(Styled{model, c.style});
        withAnimation(Animation::linear(1), [&] { model->x = 1; });
        settle();
        clock->advance(0.5);
        c.checkHalfway(*driver().find("styled")->children().at(0));
        clock->advance(1);
    }
}

// A bubble that widens from 100 to 200 points and changes its fill as the model's x goes 0 → 100.
struct Bubble {
    ObservedObject<Model> model;
    gfx::Paint narrow, wide;
    AnyView body() const {
        bool grown = model->x > 0;
        return VStack{RoundedRectangle(12).fill(grown ? wide : narrow) | frame(100 + model->x, 60) |
                      accessibilityIdentifier("bubble")};
    }
};

// The width in points of what is drawn over the white window along a pixel row.
double paintedWidth(const gfx::Image& image, int row) {
    int painted = 0;
    for (int x = 0; x < image.pixelWidth(); ++x)
        if (image.pixel(x, row).rgba8() != gfx::Color::white().rgba8()) ++painted;
    return painted / image.scale();
}

// Mid-animation the drawn shape has the animated width and a fill halfway between the two.
TEST_F(AnimatedViewTests, ShapeIsDrawnAtItsAnimatedSizeAndFill) {
    auto vertical = [](std::vector<gfx::Color> colors) {
        return gfx::Paint(gfx::LinearGradient{gfx::Gradient::evenly(colors)});
    };
    const gfx::Color red = gfx::Color::red(), blue = gfx::Color::blue();
    auto half = [](gfx::Color a, gfx::Color b) { return gfx::interpolate(a, b, 0.5); };
    struct Case {
        const char* name;
        gfx::Paint narrow, wide;
        gfx::Color middleHalfway;  // at the centre of the bubble
    };
    const Case cases[] = {
        {"colour", red, blue, half(red, blue)},
        {"gradient stops", vertical({red, red}), vertical({blue, blue}), half(red, blue)},
        {"colour into gradient", red, vertical({blue, blue}), half(red, blue)},
        // Stops of both are mixed: at the middle, halfway between purple and red.
        {"gradients with other stops", vertical({red, blue}), vertical({blue, red, blue}),
         half(half(red, blue), red)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model->x = 0;
        host(Bubble{model, c.narrow, c.wide});
        withAnimation(Animation::linear(1), [&] { model->x = 100; });
        settle();
        clock->advance(0.5);

        std::filesystem::create_directories("ui-snapshots");
        ASSERT_TRUE(window.writePNG("ui-snapshots/animated-bubble.png"));
        auto drawn = gfx::Image::load("ui-snapshots/animated-bubble.png", window.scale());
        ASSERT_TRUE(drawn);
        Rect bubble = frameOf("bubble");
        int row = int(bubble.midY() * window.scale());
        EXPECT_NEAR(paintedWidth(*drawn, row), 150, 1);
        gfx::Color middle = drawn->pixel(int(bubble.midX() * window.scale()), row);
        EXPECT_NEAR(middle.r, c.middleHalfway.r, 0.02);
        EXPECT_NEAR(middle.g, c.middleHalfway.g, 0.02);
        EXPECT_NEAR(middle.b, c.middleHalfway.b, 0.02);

        clock->advance(1);
        EXPECT_NEAR(paintedWidth(window.render(), row), 200, 1);
    }
}

// A view replaced by another of a new id, its transition inside the id and a tap state of its own
// changed in the same turn: the old one fades out along the removal's own animation while the new
// one comes in along the insertion's, and the removed view is not evaluated again.
struct Swapped {
    ObservedObject<Model> model;
    AnyView body() const {
        const bool second = model->shown.value();
        auto fade = Transition::asymmetric(Transition::opacity().animation(Animation::linear(1).delay(1)),
                                           Transition::opacity().animation(Animation::linear(1)));
        return ZStack{Color(second ? gfx::Color::blue() : gfx::Color::red()) | frame(100, 100) |
                      accessibilityIdentifier(second ? "second" : "first") | ui::transition(fade) |
                      onAppear([] {}) | id(ViewId(second))};
    }
};

TEST_F(AnimatedViewTests, ARemovalInsideAnIdFadesAlongItsOwnSide) {
    host(Swapped{model});
    settle();
    model->shown = true;
    settle();
    clock->advance(0.5);
    auto* first = driver().find("first");
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->parent()->opacity, 0.5, 0.05);
    EXPECT_NEAR(driver().find("second")->parent()->opacity, 0, 0.01);
    clock->advance(1);
    EXPECT_FALSE(driver().find("first"));
    EXPECT_NEAR(driver().find("second")->parent()->opacity, 0.5, 0.05);
}

// A strip that shows, and takes touches on, only the left half of its width.
struct HalfStrip {
    ObservedObject<Model> model;
    std::function<void()> onTap;
    AnyView body() const {
        auto leftHalf = [](const Rect& r) {
            return gfx::Path::rect({r.minX(), r.minY(), r.width() / 2, r.height()});
        };
        return VStack{Color(gfx::Color::blue()) | frame(100 + model->x, 60) | clipShape(leftHalf) |
                      onTapGesture(onTap) | contentShape(leftHalf) | accessibilityIdentifier("strip")};
    }
};

// Mid-animation the clip and the touch area are those of the animated bounds, not of the final ones.
TEST_F(AnimatedViewTests, ClipAndTouchAreaFollowTheAnimatedBounds) {
    int taps = 0;
    host(HalfStrip{model, [&] { ++taps; }});
    withAnimation(Animation::linear(1), [&] { model->x = 100; });
    settle();
    clock->advance(0.5);

    std::filesystem::create_directories("ui-snapshots");
    ASSERT_TRUE(window.writePNG("ui-snapshots/animated-clip.png"));
    auto drawn = gfx::Image::load("ui-snapshots/animated-clip.png", window.scale());
    ASSERT_TRUE(drawn);
    Rect strip = frameOf("strip");
    ASSERT_NEAR(strip.width(), 150, 0.5);
    EXPECT_NEAR(paintedWidth(*drawn, int(strip.midY() * window.scale())), 75, 1);

    EXPECT_TRUE(driver().tap({strip.minX() + 60, strip.midY()}));
    EXPECT_FALSE(driver().tap({strip.minX() + 90, strip.midY()})) << "right of the animated half";
    EXPECT_EQ(taps, 1);

    clock->advance(1);
    EXPECT_NEAR(paintedWidth(window.render(), int(strip.midY() * window.scale())), 100, 1);
}

}  // namespace
}  // namespace platform::ui::testing
