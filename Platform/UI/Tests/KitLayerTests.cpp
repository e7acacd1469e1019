#include <UI/Kit/CAAnimation.h>
#include <UI/Kit/CAGradientLayer.h>
#include <UI/Kit/CAShapeLayer.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <numbers>

using namespace platform;
using namespace platform::ui;
namespace gfx = platform::gfx;

namespace {

constexpr double pi = std::numbers::pi;

class KitLayerTests : public ::testing::Test {
protected:
    ManualClockScope clock;
    std::shared_ptr<CALayer> root = CALayer::layer();

    void SetUp() override { root->setBounds({0, 0, 100, 100}); }
    void advance(double seconds) {
        clock->advance(seconds);
        RunLoop::main()->runUntilIdle();
    }
    static double rotation(const CALayer& layer) {
        return std::get<double>(*layer.value("transform.rotation.z"));
    }
    gfx::Image render(const CALayer& layer, gfx::Size size) {
        gfx::Image image(int(size.width), int(size.height), 1);
        gfx::Painter painter(image);
        painter.clear(gfx::Color::white());
        layer.node()->draw(painter);
        return image;
    }
};

}  // namespace

TEST_F(KitLayerTests, KeyframeAnimationIsSampledAtItsKeyTimes) {
    auto spinner = CALayer::layer();
    spinner->setFrame({0, 0, 20, 20});
    auto spin = std::make_shared<CAKeyframeAnimation>("transform.rotation.z");
    spin->values = {0.0, pi / 2, pi};
    spin->keyTimes = {0, 0.25, 1};
    spin->duration = 1;
    bool finished = false;
    spin->onStop = [&](bool f) { finished = f; };
    spinner->addAnimation(spin, "spin");

    struct Sample {
        double at, angle;
    };
    double start = clock->uptime();
    for (auto s : {Sample{0.125, pi / 4}, Sample{0.25, pi / 2}, Sample{0.625, 3 * pi / 4}}) {
        advance(start + s.at - clock->uptime());
        EXPECT_NEAR(rotation(*spinner->presentation()), s.angle, 1e-9) << s.at;
    }
    // The drawn node turns with the presentation (sampled on the last display frame).
    auto drawn = spinner->node()->transform;
    EXPECT_NEAR(std::atan2(drawn.b, drawn.a), 3 * pi / 4, 0.05);
    EXPECT_DOUBLE_EQ(rotation(*spinner), 0);  // the model never moved
    advance(0.5);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(spinner->animationKeys().empty());
    EXPECT_TRUE(spinner->node()->transform.isIdentity());
}

TEST_F(KitLayerTests, TimingRepeatsReversesAndFills) {
    struct Case {
        const char* name;
        std::function<void(CABasicAnimation&)> configure;
        std::vector<std::pair<double, double>> samples;  // time, opacity drawn
    };
    std::vector<Case> cases = {
        {"plain", [](CABasicAnimation&) {}, {{0.5, 0.5}, {1.5, 1}}},
        {"autoreverses",
         [](CABasicAnimation& a) { a.autoreverses = true; },
         {{0.5, 0.5}, {1.5, 0.5}, {2.5, 1}}},
        {"repeats", [](CABasicAnimation& a) { a.repeatCount = 2; }, {{0.5, 0.5}, {1.25, 0.25}, {2.5, 1}}},
        {"kept at its end",
         [](CABasicAnimation& a) { a.fillMode = CAFillMode::forwards, a.isRemovedOnCompletion = false; },
         {{0.5, 0.5}, {5, 1}}},
        {"delayed, showing its start",
         [&](CABasicAnimation& a) { a.beginTime = clock->uptime() + 1, a.fillMode = CAFillMode::backwards; },
         {{0.5, 0}, {1.5, 0.5}}},
    };
    for (auto& c : cases) {
        auto layer = CALayer::layer();
        layer->setOpacity(1);
        auto fade = std::make_shared<CABasicAnimation>("opacity");
        fade->fromValue = 0.0;
        fade->toValue = 1.0;
        fade->duration = 1;
        c.configure(*fade);
        layer->addAnimation(fade);
        double start = clock->uptime();
        for (auto [at, opacity] : c.samples) {
            advance(start + at - clock->uptime());
            EXPECT_NEAR(layer->presentation()->opacity(), opacity, 1e-9) << c.name << " at " << at;
        }
    }
}

TEST_F(KitLayerTests, LayersOfTheirOwnAnimateImplicitlyUnlessActionsAreDisabled) {
    auto dot = CALayer::layer();
    root->addSublayer(dot);
    dot->setOpacity(0);
    EXPECT_EQ(dot->animationKeys(), std::vector<std::string>{"opacity"});
    advance(0.25);
    EXPECT_TRUE(dot->animationKeys().empty());

    bool completed = false;
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    CATransaction::setCompletionBlock([&] { completed = true; });
    dot->setOpacity(1);
    dot->setFrame({10, 10, 20, 20});
    CATransaction::commit();
    EXPECT_TRUE(dot->animationKeys().empty());
    EXPECT_DOUBLE_EQ(dot->presentation()->opacity(), 1);
    RunLoop::main()->runUntilIdle();
    EXPECT_TRUE(completed);

    // A transaction's completion waits for the animations begun inside it.
    completed = false;
    CATransaction::begin();
    CATransaction::setAnimationDuration(1);
    CATransaction::setCompletionBlock([&] { completed = true; });
    dot->setOpacity(0.5);
    CATransaction::commit();
    advance(0.5);
    EXPECT_FALSE(completed);
    advance(0.6);
    EXPECT_TRUE(completed);
}

TEST_F(KitLayerTests, ShapePathsMorphAndStrokesTrim) {
    auto shape = CAShapeLayer::layer();
    shape->setFrame({0, 0, 100, 100});
    gfx::Path small = gfx::Path::rect({40, 40, 20, 20}), large = gfx::Path::rect({0, 0, 100, 100});
    shape->setPath(large);
    auto grow = std::make_shared<CABasicAnimation>("path");
    grow->fromValue = small;
    grow->toValue = large;
    grow->duration = 1;
    shape->addAnimation(grow, "grow");
    advance(0.5);
    auto mid = std::get<gfx::Path>(*shape->presentation()->value("path")).boundingRect();
    EXPECT_NEAR(mid.minX(), 20, 1e-9);
    EXPECT_NEAR(mid.width(), 60, 1e-9);
    advance(1);

    // Half of a horizontal line's stroke: only its left half is drawn.
    auto line = CAShapeLayer::layer();
    line->setFrame({0, 0, 100, 10});
    gfx::Path p;
    p.moveTo({0, 5});
    p.lineTo({100, 5});
    line->setPath(p);
    line->setFillColor(std::nullopt);
    line->setStrokeColor(gfx::Color::black());
    line->setLineWidth(4);
    line->setStrokeEnd(0.5);
    auto image = render(*line, {100, 10});
    EXPECT_EQ(image.pixel(25, 5).rgba8(), gfx::Color::black().rgba8());
    EXPECT_EQ(image.pixel(75, 5).rgba8(), gfx::Color::white().rgba8());
}

TEST_F(KitLayerTests, GradientsFillAndMaskByAlpha) {
    auto gradient = CAGradientLayer::layer();
    gradient->setFrame({0, 0, 100, 100});
    gradient->setColors({gfx::Color::red(), gfx::Color::blue()});
    gradient->setStartPoint({0, 0.5});
    gradient->setEndPoint({1, 0.5});
    auto image = render(*gradient, {100, 100});
    EXPECT_NEAR(image.pixel(1, 50).r, gfx::Color::red().r, 0.03);
    EXPECT_NEAR(image.pixel(98, 50).b, gfx::Color::blue().b, 0.03);

    // A gradient from opaque to clear, as a mask, fades a solid layer out towards the right.
    auto solid = CALayer::layer();
    solid->setFrame({0, 0, 100, 100});
    solid->setBackgroundColor(gfx::Color::black());
    auto fade = CAGradientLayer::layer();
    fade->setFrame({0, 0, 100, 100});
    fade->setColors({gfx::Color::black(), gfx::Color::clear()});
    fade->setStartPoint({0, 0.5});
    fade->setEndPoint({1, 0.5});
    solid->setMask(fade);
    auto masked = render(*solid, {100, 100});
    EXPECT_LT(masked.pixel(2, 50).r, 0.1);   // nearly black
    EXPECT_GT(masked.pixel(97, 50).r, 0.9);  // nearly white
    EXPECT_NEAR(masked.pixel(50, 50).r, 0.5, 0.05);
}

TEST_F(KitLayerTests, GroupsRunTheirAnimationsOnOneTimeline) {
    auto layer = CALayer::layer();
    auto fade = std::make_shared<CABasicAnimation>("opacity");
    fade->fromValue = 0.0, fade->toValue = 1.0, fade->duration = 1;
    auto grow = std::make_shared<CABasicAnimation>("transform.scale");
    grow->fromValue = 1.0, grow->toValue = 2.0, grow->duration = 1, grow->beginTime = 1;
    auto group = std::make_shared<CAAnimationGroup>();
    group->animations = {fade, grow};
    group->duration = 2;
    layer->addAnimation(group, "pop");
    advance(0.5);
    EXPECT_NEAR(layer->presentation()->opacity(), 0.5, 1e-9);
    EXPECT_NEAR(std::get<double>(*layer->presentation()->value("transform.scale")), 1, 1e-9);
    advance(1);
    EXPECT_NEAR(std::get<double>(*layer->presentation()->value("transform.scale")), 1.5, 1e-9);
    EXPECT_NEAR(layer->presentation()->opacity(), 1, 1e-9);  // the model once its own part ended
}

namespace {
// Counts its layout passes, as a layer subclass that places its own sublayers does.
class CountingLayer : public CALayer {
public:
    int layouts = 0;
    void layoutSublayers() override {
        CALayer::layoutSublayers();
        ++layouts;
    }
};
}  // namespace

TEST_F(KitLayerTests, AResizedLayerOfItsOwnIsLaidOutAgain) {
    auto layer = std::make_shared<CountingLayer>();
    root->addSublayer(layer);
    CATransaction::perform([&] {
        CATransaction::setDisableActions(true);
        layer->setFrame({0, 0, 40, 20});
    });
    RunLoop::main()->runUntilIdle();
    EXPECT_EQ(layer->layouts, 1);

    layer->setFrame({10, 10, 40, 20});  // moved, not resized
    RunLoop::main()->runUntilIdle();
    EXPECT_EQ(layer->layouts, 1);
}
