#include <UI/Kit/Controllers/UINavigationController.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/Layout/LayoutEngine.h>
#include <UI/Kit/UIControls.h>
#include <UI/Kit/UIWindow.h>

#include <Runtime/Diagnostics.h>
#include <Runtime/ManualClock.h>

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

// A constant moved in place must give what solving from scratch gives, and a required constant
// that conflicts is left out (and reported) until it fits again.
TEST(ConstraintLayout, ConstantChangesMatchAFreshSolve) {
    std::vector<std::string> diagnostics;
    platform::setDiagnosticSink([&](auto, std::string_view m) { diagnostics.emplace_back(m); });
    auto root = box(nullptr, {0, 0, 390, 844});
    auto card = box(root), badge = box(root);
    auto r = anchors(root), c = anchors(card), b = anchors(badge);
    auto left = c.left.equalTo(r.left, 10), width = c.width.equalToConstant(100);
    auto gap = withPriority(b.left.equalTo(c.right, 8), 500);
    Active active;
    active.add({left, width, c.width.lessThanOrEqualToConstant(150),
                withPriority(c.width.equalToConstant(0), 1), c.top.equalTo(r.top, 20),
                c.height.equalToConstant(40), b.left.greaterThanOrEqualTo(c.left), gap,
                b.top.equalTo(c.bottom), b.width.equalTo(r.width, 0.25, 0), b.height.equalToConstant(30)});
    struct Step {
        LayoutConstraintPtr constraint;
        double constant;
        // The width no longer fits under its maximum: left out, the card is as wide as the badge's
        // wish (its left 30 inside the card, and no further left than the card) makes it.
        bool broken;
    };
    for (auto step : {Step{left, 40, false}, Step{gap, -30, false}, Step{width, 200, true},
                      Step{left, -5, true}, Step{width, 120, false}, Step{gap, -200, false}}) {
        step.constraint->setConstant(step.constant);
        LayoutEngine::shared().layoutItems(*root);
        Rect cardFrame = card->frame, badgeFrame = badge->frame;
        EXPECT_EQ(LayoutEngine::shared().brokenConstraints(),
                  step.broken ? std::vector<LayoutConstraintPtr>{width} : std::vector<LayoutConstraintPtr>{})
            << step.constant;
        if (step.broken) {
            EXPECT_EQ(cardFrame.width(), 30);
            continue;  // from scratch, whichever of the two comes last would be left out
        }
        // From scratch: every constraint taken out and put back.
        LayoutConstraint::deactivate(active.all);
        LayoutConstraint::activate(active.all);
        LayoutEngine::shared().layoutItems(*root);
        EXPECT_EQ(cardFrame, card->frame) << step.constant;
        EXPECT_EQ(badgeFrame, badge->frame) << step.constant;
    }
    EXPECT_EQ(card->frame, Rect(-5, 20, 120, 40));
    EXPECT_EQ(badge->frame.minX(), -5) << "the badge's wish gives way to its minimum";
    ASSERT_FALSE(diagnostics.empty());
    platform::setDiagnosticSink({});
}

// A profile screen as a controller writes it, in a navigation controller: a header switching
// between a compact and an expanded set, rows of a title and a badge, a bar whose bottom follows
// a constant. Whatever it went through, its frames are those of the same screen built directly
// in its present state.
class ProfileScreen : public UIViewController {
public:
    struct State {
        bool expanded = false;
        double barLift = 0;
        std::string firstTitle = "Notifications";
    };
    explicit ProfileScreen(State state) : state_(std::move(state)) {}

    void apply(const State& state) {
        LayoutConstraint::deactivate(state.expanded ? compact_ : expanded_);
        LayoutConstraint::activate(state.expanded ? expanded_ : compact_);
        barBottom_->setConstant(-state.barLift);
        firstTitle_->setText(state.firstTitle);
    }

    void viewDidLoad() override {
        auto& root = *view();
        auto add = [](UIView& parent, std::shared_ptr<UIView> v) {
            v->translatesAutoresizingMaskIntoConstraints = false;
            parent.addSubview(v);
            return v;
        };
        auto label = [&](UIView& parent, const std::string& text) {
            auto l = std::make_shared<UILabel>();
            l->setText(text);
            add(parent, l);
            return l;
        };
        auto header = add(root, std::make_shared<UIView>());
        auto avatar = add(*header, std::make_shared<UIView>());
        auto name = label(*header, "Someone");
        makeConstraints(*header, [&](ConstraintMaker& make) {
            make.top().left().right().equalTo(safeAreaLayoutGuide(root));
            make.bottom().equalTo(anchors(*name).bottom).offset(12);
        });
        makeConstraints(*avatar, [&](ConstraintMaker& make) { make.top().equalToSuperview().offset(12); });
        auto h = anchors(*header), a = anchors(*avatar), n = anchors(*name);
        compact_ = {a.left.equalTo(h.left, 16), a.width.equalToConstant(40), a.height.equalToConstant(40),
                    n.left.equalTo(a.right, 12), n.centerY.equalTo(a.centerY)};
        expanded_ = {a.centerX.equalTo(h.centerX), a.width.equalToConstant(96), a.height.equalToConstant(96),
                     n.centerX.equalTo(h.centerX), n.top.equalTo(a.bottom, 8)};
        std::shared_ptr<UIView> previous = header;
        for (int i = 0; i < 3; ++i) {
            auto row = add(root, std::make_shared<UIView>());
            auto title = label(*row, "Setting " + std::to_string(i));
            auto badge = add(*row, std::make_shared<UIView>());
            if (i == 0) firstTitle_ = title;
            makeConstraints(*row, [&](ConstraintMaker& make) {
                make.top().equalTo(anchors(*previous).bottom);
                make.left().right().equalToSuperview();
                make.height().equalTo(44);
            });
            makeConstraints(*title, [&](ConstraintMaker& make) {
                make.left().equalToSuperview().offset(16);
                make.centerY().equalToSuperview();
            });
            makeConstraints(*badge, [&](ConstraintMaker& make) {
                make.left().equalTo(anchors(*title).right).offset(8);
                make.centerY().equalToSuperview();
                make.size().equalTo(Size{20, 20});
            });
            previous = row;
        }
        auto bar = add(root, std::make_shared<UIView>());
        auto send = add(*bar, std::make_shared<UIView>());
        makeConstraints(*bar, [&](ConstraintMaker& make) {
            make.left().right().equalToSuperview();
            make.height().equalTo(56);
        });
        barBottom_ = makeConstraints(*bar, [&](ConstraintMaker& make) {
                         make.bottom().equalTo(safeAreaLayoutGuide(root));
                     }).front();
        makeConstraints(*send, [&](ConstraintMaker& make) {
            make.right().centerY().equalToSuperview();
            make.size().equalTo(Size{40, 40});
        });
        apply(state_);
    }

private:
    State state_;
    std::vector<LayoutConstraintPtr> compact_, expanded_;
    LayoutConstraintPtr barBottom_;
    std::shared_ptr<UILabel> firstTitle_;
};

struct ProfileWindow {
    platform::ui::Window surface;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(surface);
    std::shared_ptr<ProfileScreen> screen;

    explicit ProfileWindow(ProfileScreen::State state)
        : screen(std::make_shared<ProfileScreen>(std::move(state))) {
        setRootViewController(*window, std::make_shared<UINavigationController>(screen));
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    ~ProfileWindow() { setRootViewController(*window, nullptr); }

    std::vector<Rect> frames() const {
        std::vector<Rect> out;
        std::vector<const UIView*> stack{screen->view().get()};
        while (!stack.empty()) {
            auto* v = stack.back();
            stack.pop_back();
            out.push_back(v->convert(v->bounds(), nullptr));
            for (auto& s : v->subviews()) stack.push_back(s.get());
        }
        return out;
    }
};

TEST(ConstraintLayout, AScreenChangedStepByStepMatchesOneBuiltInItsState) {
    platform::ManualClockScope clock;
    ProfileWindow changed({});
    using State = ProfileScreen::State;
    for (const State& state : {State{true, 0, "Notifications"}, State{true, 120, "Notifications"},
                               State{false, 120, "Notifications and sounds"}, State{false, 0, "Sound"},
                               State{true, 300, "Sound"}, State{false, 0, "Notifications"}}) {
        changed.screen->apply(state);
        changed.window->layoutIfNeeded();
        ProfileWindow built(state);
        EXPECT_EQ(changed.frames(), built.frames())
            << "expanded " << state.expanded << ", lift " << state.barLift << ", " << state.firstTitle;
    }
}

}  // namespace
