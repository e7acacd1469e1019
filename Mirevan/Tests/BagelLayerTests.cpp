#include <Mirevan/Utilities/DesignSystem/BagelLayer.h>
#include <Mirevan/Utilities/DesignSystem/BagelView.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

using namespace mirevan;
namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

// Counts how often the outline is recomputed.
class CountingBagelLayer : public BagelLayer {
public:
    void updatePath() override {
        ++updates;
        BagelLayer::updatePath();
    }
    int updates = 0;
};

class BagelLayerTests : public ::testing::Test {
protected:
    platform::ManualClockScope clock;

    // The layer drawn on `background` at one pixel per point.
    static gfx::Image render(const ui::CALayer& layer, gfx::Color background = gfx::Color::white()) {
        gfx::Image image(int(layer.bounds().width()), int(layer.bounds().height()), 1);
        gfx::Painter painter(image);
        painter.clear(background);
        layer.node()->draw(painter);
        return image;
    }
};

TEST_F(BagelLayerTests, theOutlineIsRecomputedOnlyForANewShapeOrWhenTheLayerBecomesMoreVisible) {
    gfx::Path triangle;
    triangle.moveTo({0, 0});
    triangle.lineTo({10, 0});
    triangle.lineTo({0, 10});
    triangle.close();
    gfx::Path square = gfx::Path::rect({0, 0, 10, 10});

    struct Step {
        const char* what;
        std::function<void(BagelLayer&)> change;
        int updates;
    };
    const std::vector<Step> steps{
        {"the initial shape again", [](BagelLayer& l) { l.setShape(BagelLayer::RoundedRect{0}); }, 0},
        {"a new radius", [](BagelLayer& l) { l.setShape(BagelLayer::RoundedRect{8}); }, 1},
        {"the same radius", [](BagelLayer& l) { l.setShape(BagelLayer::RoundedRect{8}); }, 0},
        {"a custom path", [&](BagelLayer& l) { l.setShape(BagelLayer::Custom{triangle}); }, 1},
        {"an equal custom path", [&](BagelLayer& l) { l.setShape(BagelLayer::Custom{triangle}); }, 0},
        {"another custom path", [&](BagelLayer& l) { l.setShape(BagelLayer::Custom{square}); }, 1},
        {"opacity 1 to 0", [](BagelLayer& l) { l.setOpacity(0); }, 0},
        {"opacity 0 to 1", [](BagelLayer& l) { l.setOpacity(1); }, 1},
        {"opacity 1 again", [](BagelLayer& l) { l.setOpacity(1); }, 0},
        {"opacity 1 to 0.6", [](BagelLayer& l) { l.setOpacity(0.6); }, 1},
    };
    CountingBagelLayer layer;
    for (const auto& step : steps) {
        layer.updates = 0;
        step.change(layer);
        EXPECT_EQ(layer.updates, step.updates) << step.what;
    }
}

TEST_F(BagelLayerTests, theOutlineFollowsTheBoundsAndMasksTheLayer) {
    auto layer = std::make_shared<BagelLayer>();
    layer->setShape(BagelLayer::RoundedRect{10});
    layer->setFrame({0, 0, 80, 40});
    layer->setNeedsLayout();
    layer->layoutIfNeeded();

    EXPECT_EQ(layer->path(), gfx::Path::roundedRect({0, 0, 80, 40}, 10));
    EXPECT_EQ(layer->maskLayer()->path(), layer->path());
    EXPECT_EQ(layer->shadowPath(), layer->path()->stroked(layer->shadowRadius(), gfx::StrokeStyle::Cap::butt,
                                                          gfx::StrokeStyle::Join::round, 0));
    EXPECT_EQ(layer->mask(), layer->maskLayer());
    EXPECT_EQ(layer->fillColor(), gfx::Color::clear());

    layer->setFrame({0, 0, 120, 40});
    layer->setNeedsLayout();
    layer->layoutIfNeeded();
    EXPECT_EQ(layer->path(), gfx::Path::roundedRect({0, 0, 120, 40}, 10));
}

TEST_F(BagelLayerTests, onlyTheInnerHalfOfTheRingIsDrawn) {
    auto layer = std::make_shared<BagelLayer>();
    layer->setFrame({0, 0, 100, 60});
    layer->setShape(BagelLayer::Custom{gfx::Path::rect({10, 10, 80, 40})});
    layer->setStrokeColor(gfx::Color::red());
    layer->setLineWidth(8);

    auto image = render(*layer);
    EXPECT_EQ(image.pixel(12, 30).rgba8(), gfx::Color::red().rgba8()) << "inside the edge";
    EXPECT_EQ(image.pixel(8, 30).rgba8(), gfx::Color::white().rgba8()) << "the outer half is masked";
    EXPECT_EQ(image.pixel(50, 30).rgba8(), gfx::Color::white().rgba8()) << "the middle is clear";
}

TEST_F(BagelLayerTests, itsShadowGlowsInwardsFromTheEdgeOnly) {
    auto layer = std::make_shared<BagelLayer>();
    layer->setFrame({0, 0, 100, 60});
    layer->setShadowColor(gfx::Color::white());
    layer->setShadowOpacity(1);
    layer->setShadowRadius(3);
    layer->setShadowOffset({0, 0});
    layer->setShape(BagelLayer::Custom{gfx::Path::rect({10, 10, 80, 40})});

    auto image = render(*layer, gfx::Color::black());
    EXPECT_GT(image.pixel(10, 30).r, 0.2) << "the glow along the edge";
    EXPECT_GT(image.pixel(10, 30).r, image.pixel(13, 30).r) << "fading inwards";
    EXPECT_EQ(image.pixel(8, 30).rgba8(), gfx::Color::black().rgba8()) << "nothing outside";
    EXPECT_EQ(image.pixel(50, 30).rgba8(), gfx::Color::black().rgba8()) << "the middle is clear";
}

TEST_F(BagelLayerTests, aBagelViewsBackgroundIsTheColourOfItsRing) {
    BagelView view({0, 0, 40, 40});
    EXPECT_EQ(view.backgroundColor(), std::nullopt);
    view.setBackgroundColor(gfx::Color::red());
    EXPECT_EQ(view.layer().strokeColor(), gfx::Color::red());
    EXPECT_EQ(view.backgroundColor(), gfx::Color::red());
    EXPECT_EQ(view.UIView::backgroundColor(), std::nullopt) << "the middle stays clear";

    platform::ui::UIView& plain = view;  // as a view among others
    plain.setBackgroundColor(gfx::Color::blue());
    EXPECT_EQ(view.layer().strokeColor(), gfx::Color::blue());
    EXPECT_EQ(plain.backgroundColor(), gfx::Color::blue());
}

}  // namespace
