#include <UI/Kit/Layout/LayoutEngine.h>

#include <Runtime/Diagnostics.h>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// A bare layout item: enough of a view to show what the engine does with frames and sizes.
struct Box : LayoutItem {
    std::weak_ptr<Box> parent;
    Rect frame;
    bool placed = true;
    Size intrinsic{kNoIntrinsicMetric, kNoIntrinsicMetric};
    double hugging = LayoutPriority::defaultLow;
    double resistance = LayoutPriority::defaultHigh;

    std::shared_ptr<LayoutItem> parentItem() const override { return parent.lock(); }
    Rect currentFrame() const override { return frame; }
    bool isPlacedByConstraints() const override { return placed; }
    void applyFrame(const Rect& f) override { frame = f; }
    Size intrinsicContentSize() const override { return intrinsic; }
    double contentHuggingPriority(Axis) const override { return hugging; }
    double contentCompressionResistancePriority(Axis) const override { return resistance; }
};

std::shared_ptr<Box> box(const std::shared_ptr<Box>& parent = nullptr, Rect frame = {}) {
    auto b = std::make_shared<Box>();
    b->parent = parent;
    b->frame = frame;
    b->placed = parent != nullptr;
    return b;
}

// Constraints activated by a test are deactivated when it ends: the engine is shared.
struct Active {
    std::vector<LayoutConstraintPtr> all;
    void add(std::initializer_list<LayoutConstraintPtr> cs) {
        for (auto& c : cs) {
            c->setActive(true);
            all.push_back(c);
        }
    }
    ~Active() { LayoutConstraint::deactivate(all); }
};

LayoutConstraintPtr withPriority(LayoutConstraintPtr c, double p) {
    c->setPriority(p);
    return c;
}

TEST(ConstraintLayout, PlacesChildrenInTheirParentsCoordinates) {
    auto root = box(nullptr, {0, 0, 390, 844});
    auto card = box(root);
    auto title = box(card);
    auto fixed = box(root, {300, 10, 50, 50});
    fixed->placed = false;
    auto r = anchors(root), c = anchors(card), t = anchors(title), f = anchors(fixed);
    Active active;
    active.add({c.leading.equalTo(r.leading, 20), c.trailing.equalTo(r.trailing, -20),
                c.top.equalTo(f.bottom, 8), c.height.equalTo(r.height, 0.25, 0), t.centerX.equalTo(c.centerX),
                t.centerY.equalTo(c.centerY), t.width.equalTo(c.width, 0.5, 0),
                t.height.equalToConstant(30)});
    LayoutEngine::shared().layoutItems(*root);
    LayoutEngine::shared().layoutItems(*card);
    EXPECT_EQ(card->frame, Rect(20, 68, 350, 211));
    EXPECT_EQ(title->frame, Rect(87.5, 90.5, 175, 30)) << "relative to the card, not to the root";
    EXPECT_EQ(fixed->frame, Rect(300, 10, 50, 50)) << "an item nobody places keeps its frame";

    fixed->frame.origin.y = 100;  // moved by hand: what depends on it follows at the next pass
    LayoutEngine::shared().layoutItems(*root);
    EXPECT_EQ(card->frame.minY(), 158);
}

struct PriorityCase {
    const char* name;
    Size intrinsic;
    double hugging, resistance;
    double spaceForLabel;  // the width its neighbours' constraints leave it at priority 500
    double expectedWidth;
};

class IntrinsicSizeTable : public ::testing::TestWithParam<PriorityCase> {};

TEST_P(IntrinsicSizeTable, HuggingAndCompressionResistanceAgainstAWish) {
    const auto& p = GetParam();
    auto root = box(nullptr, {0, 0, 390, 844});
    auto label = box(root);
    label->intrinsic = p.intrinsic;
    label->hugging = p.hugging;
    label->resistance = p.resistance;
    auto r = anchors(root), l = anchors(label);
    Active active;
    active.add({l.leading.equalTo(r.leading), l.top.equalTo(r.top),
                withPriority(l.width.equalToConstant(p.spaceForLabel), 500)});
    LayoutEngine::shared().layoutItems(*root);
    EXPECT_DOUBLE_EQ(label->frame.width(), p.expectedWidth);
    EXPECT_DOUBLE_EQ(label->frame.height(), p.intrinsic.height < 0 ? 0 : p.intrinsic.height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntrinsicSizeTable,
    ::testing::Values(PriorityCase{"lowHuggingStretches", {80, 20}, 250, 750, 200, 200},
                      PriorityCase{"highHuggingStaysTight", {80, 20}, 750, 750, 200, 80},
                      PriorityCase{"highResistanceWontShrink", {80, 20}, 250, 750, 40, 80},
                      PriorityCase{"lowResistanceShrinks", {80, 20}, 250, 250, 40, 40},
                      PriorityCase{
                          "noIntrinsicWidthTakesTheWish", {kNoIntrinsicMetric, 20}, 750, 750, 40, 40}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConstraintLayout, ActivationSwitchesBetweenConstraintSets) {
    auto root = box(nullptr, {0, 0, 390, 844});
    auto bubble = box(root);
    auto r = anchors(root), b = anchors(bubble);
    Active active;
    active.add({b.top.equalTo(r.top), b.width.equalToConstant(100), b.height.equalToConstant(40)});
    auto left = b.left.equalTo(r.left, 8), right = b.right.equalTo(r.right, -14);
    active.all.insert(active.all.end(), {left, right});
    struct Step {
        bool userSide;
        double expectedX;
    };
    for (auto step : {Step{true, 276}, Step{false, 8}, Step{true, 276}}) {
        // Deactivate first so the two are never active together.
        LayoutConstraint::deactivate({step.userSide ? left : right});
        LayoutConstraint::activate({step.userSide ? right : left});
        LayoutEngine::shared().layoutItems(*root);
        EXPECT_EQ(bubble->frame.minX(), step.expectedX);
    }
    right->setConstant(-30);
    LayoutEngine::shared().layoutItems(*root);
    EXPECT_EQ(bubble->frame.minX(), 260) << "a constant change of an active constraint applies in place";
}

TEST(ConstraintLayout, ConflictingRequiredConstraintIsLeftOutAndReturnsWhenFreed) {
    std::vector<std::string> diagnostics;
    platform::setDiagnosticSink([&](auto, std::string_view m) { diagnostics.emplace_back(m); });
    auto root = box(nullptr, {0, 0, 390, 844});
    auto view = box(root);
    auto r = anchors(root), v = anchors(view);
    Active active;
    auto narrow = v.width.equalToConstant(100);
    auto wide = v.width.equalToConstant(200);
    wide->identifier = "wide";
    active.add(
        {v.leading.equalTo(r.leading), v.top.equalTo(r.top), v.height.equalToConstant(10), narrow, wide});
    LayoutEngine::shared().layoutItems(*root);
    EXPECT_EQ(view->frame.width(), 100);
    ASSERT_EQ(LayoutEngine::shared().brokenConstraints(), std::vector<LayoutConstraintPtr>{wide});
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].find("'wide'"), std::string::npos);
    narrow->setActive(false);
    LayoutEngine::shared().layoutItems(*root);
    EXPECT_EQ(view->frame.width(), 200);
    EXPECT_TRUE(LayoutEngine::shared().brokenConstraints().empty());
    platform::setDiagnosticSink({});
}

TEST(ConstraintLayout, FittingSizeFollowsTheFittingPriorities) {
    // A card: 16 around a label whose width is the target's and whose height follows its text.
    auto card = box(nullptr, {0, 0, 390, 100});
    auto label = box(card);
    label->intrinsic = {120, 40};
    auto c = anchors(card), l = anchors(label);
    Active active;
    active.add({l.leading.equalTo(c.leading, 16), l.trailing.equalTo(c.trailing, -16),
                l.top.equalTo(c.top, 16), l.bottom.equalTo(c.bottom, -16)});
    auto& engine = LayoutEngine::shared();
    struct Case {
        Size target;
        double horizontal, vertical;
        Size expected;
    };
    for (auto k : {Case{kLayoutFittingCompressedSize,
                        LayoutPriority::fittingSizeLevel,
                        LayoutPriority::fittingSizeLevel,
                        {152, 72}},
                   Case{{300, 0}, LayoutPriority::required, LayoutPriority::fittingSizeLevel, {300, 72}},
                   Case{kLayoutFittingExpandedSize,
                        LayoutPriority::fittingSizeLevel,
                        LayoutPriority::fittingSizeLevel,
                        {152, 72}},
                   Case{{10, 0}, LayoutPriority::required, LayoutPriority::fittingSizeLevel, {10, 72}}}) {
        Size s = engine.fittingSize(*card, k.target, k.horizontal, k.vertical);
        EXPECT_NEAR(s.width, k.expected.width, 1e-6) << k.target.width;
        EXPECT_NEAR(s.height, k.expected.height, 1e-6) << k.target.width;
    }
    engine.layoutItems(*card);
    EXPECT_EQ(card->frame, Rect(0, 0, 390, 100)) << "fitting leaves the item's own frame as it was";
    EXPECT_EQ(label->frame, Rect(16, 16, 358, 68));
}

}  // namespace
