#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/Layout/UIStackView.h>
#include <UI/Kit/UIWindow.h>

#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include "SizedView.h"

using namespace platform;
using namespace platform::ui;

namespace {

using Sized = SizedView;

// A 300 × 50 horizontal stack of three sized views (50 × 20, 100 × 30, 30 × 10), spacing 10.
struct StackFixture {
    ManualClockScope clock;
    Window surface;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(surface);
    std::shared_ptr<UIView> root = std::make_shared<UIView>();
    std::vector<std::shared_ptr<UIView>> views{std::make_shared<Sized>(Size{50, 20}),
                                               std::make_shared<Sized>(Size{100, 30}),
                                               std::make_shared<Sized>(Size{30, 10})};
    std::shared_ptr<UIStackView> stack = std::make_shared<UIStackView>(views);

    explicit StackFixture(bool sized = true) {
        window->setRootView(root);
        stack->translatesAutoresizingMaskIntoConstraints = false;
        stack->setSpacing(10);
        root->addSubview(stack);
        makeConstraints(*stack, [&](ConstraintMaker& make) {
            make.left().top().equalToSuperview();
            if (sized) make.size().equalTo(Size{300, 50});
        });
    }
    std::vector<Rect> frames() {
        window->layoutAndDisplay();
        std::vector<Rect> out;
        for (auto& v : views) out.push_back(v->frame());
        return out;
    }
};

void expectFrames(const std::vector<Rect>& actual, const std::vector<Rect>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].minX(), expected[i].minX(), 0.01) << "view " << i;
        EXPECT_NEAR(actual[i].minY(), expected[i].minY(), 0.01) << "view " << i;
        EXPECT_NEAR(actual[i].width(), expected[i].width(), 0.01) << "view " << i;
        EXPECT_NEAR(actual[i].height(), expected[i].height(), 0.01) << "view " << i;
    }
}

struct DistributionCase {
    const char* name;
    UIStackView::Distribution distribution;
    std::vector<double> x, width;
};

class StackDistribution : public ::testing::TestWithParam<DistributionCase> {};

TEST_P(StackDistribution, PlacesViewsAlongTheAxis) {
    StackFixture f;
    // With fill, the view that hugs least takes the room left.
    setContentHuggingPriority(*f.views[0], 251, Axis::horizontal);
    setContentHuggingPriority(*f.views[2], 251, Axis::horizontal);
    f.stack->setDistribution(GetParam().distribution);
    std::vector<Rect> expected;
    for (int i = 0; i < 3; ++i) expected.push_back({GetParam().x[i], 0, GetParam().width[i], 50});
    expectFrames(f.frames(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StackDistribution,
    ::testing::Values(
        DistributionCase{"fill", UIStackView::Distribution::fill, {0, 60, 270}, {50, 200, 30}},
        DistributionCase{"fillEqually",
                         UIStackView::Distribution::fillEqually,
                         {0, 103.333, 206.667},
                         {93.333, 93.333, 93.333}},
        DistributionCase{"fillProportionally",
                         UIStackView::Distribution::fillProportionally,
                         {0, 87.778, 253.333},
                         {77.778, 155.556, 46.667}},
        DistributionCase{
            "equalSpacing", UIStackView::Distribution::equalSpacing, {0, 110, 270}, {50, 100, 30}},
        DistributionCase{
            "equalCentering", UIStackView::Distribution::equalCentering, {0, 105, 270}, {50, 100, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StackView, AlignmentPlacesViewsAcrossTheAxis) {
    StackFixture f;
    f.stack->setDistribution(UIStackView::Distribution::equalSpacing);
    using A = UIStackView::Alignment;
    struct Case {
        A alignment;
        std::vector<double> y, height;
    };
    for (auto c :
         {Case{A::fill, {0, 0, 0}, {50, 50, 50}}, Case{A::top, {0, 0, 0}, {20, 30, 10}},
          Case{A::center, {15, 10, 20}, {20, 30, 10}}, Case{A::bottom, {30, 20, 40}, {20, 30, 10}}}) {
        f.stack->setAlignment(c.alignment);
        auto frames = f.frames();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(frames[i].minY(), c.y[i], 0.01) << int(c.alignment) << " view " << i;
            EXPECT_NEAR(frames[i].height(), c.height[i], 0.01) << int(c.alignment) << " view " << i;
        }
    }
}

TEST(StackView, HiddenViewsCollapseAndCustomSpacingApplies) {
    StackFixture f;
    f.stack->setDistribution(UIStackView::Distribution::fillEqually);
    f.views[1]->setHidden(true);
    auto frames = f.frames();
    EXPECT_EQ(frames[0], Rect(0, 0, 145, 50));
    EXPECT_EQ(frames[2], Rect(155, 0, 145, 50));
    f.stack->setCustomSpacing(30, *f.views[0]);
    frames = f.frames();
    EXPECT_EQ(frames[2], Rect(165, 0, 135, 50));
    f.views[1]->setHidden(false);
    f.views[2]->removeFromSuperview();
    EXPECT_EQ(f.stack->arrangedSubviews().size(), 2u);
    frames = f.frames();
    EXPECT_EQ(frames[0], Rect(0, 0, 135, 50));
    EXPECT_EQ(frames[1], Rect(165, 0, 135, 50));
}

TEST(StackView, SizesItselfToItsContent) {
    StackFixture f(false);
    f.stack->setAxis(Axis::vertical);
    f.stack->setAlignment(UIStackView::Alignment::leading);
    f.stack->setSpacing(8);
    f.stack->setLayoutMarginsRelativeArrangement(true);
    f.stack->layoutMargins = EdgeInsets{4, 4, 4, 4};
    f.stack->setLayoutMarginsRelativeArrangement(false);
    f.stack->setLayoutMarginsRelativeArrangement(true);  // picks up the new margins
    EXPECT_EQ(systemLayoutSizeFitting(*f.stack, kLayoutFittingCompressedSize), (Size{108, 84}));
    auto frames = f.frames();
    EXPECT_EQ(f.stack->frame(), Rect(0, 0, 108, 84));
    EXPECT_EQ(frames[1], Rect(4, 32, 100, 30));
    EXPECT_EQ(frames[2], Rect(4, 70, 30, 10));
}

}  // namespace
