#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/Layout/LayoutEngine.h>
#include <UI/Kit/Layout/ViewLayout.h>
#include <UI/Kit/UIWindow.h>

#include <Runtime/Error.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include "SizedView.h"

using namespace platform;
using namespace platform::ui;

namespace {

using Sized = SizedView;

struct ConstrainedScreen {
    ManualClockScope clock;
    Window surface;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(surface);
    std::shared_ptr<UIView> root = std::make_shared<UIView>();
    ConstrainedScreen() { window->setRootView(root); }
    template <class V = UIView, class... A>
    std::shared_ptr<V> add(A&&... args) {
        auto v = std::make_shared<V>(std::forward<A>(args)...);
        root->addSubview(v);
        return v;
    }
    void layout() { window->layoutAndDisplay(); }
};

TEST(ConstraintHelper, MakeRemakeAndUpdateBuildTheExpectedFrames) {
    ConstrainedScreen s;
    auto close = s.add();
    auto title = s.add<Sized>(Size{120, 22});
    makeConstraints(*close, [&](ConstraintMaker& make) {
        make.top().right().equalTo(safeAreaLayoutGuide(*s.root)).inset(EdgeInsets{15, 0, 0, 15});
        make.size().equalTo(Size{44, 44});
    });
    makeConstraints(*title, [&](ConstraintMaker& make) {
        make.left().equalToSuperview().offset(16);
        make.centerY().equalTo(*close);
        make.right().lessThanOrEqualTo(anchors(*close).left).offset(-24);
    });
    s.layout();
    EXPECT_EQ(close->frame(), Rect(331, 62, 44, 44)) << "15 inside the safe area's top right";
    EXPECT_EQ(title->frame(), Rect(16, 73, 120, 22));

    // The same shape again only changes constants; a new one is added beside the old.
    updateConstraints(*close, [](ConstraintMaker& make) { make.size().equalTo(Size{34, 34}); });
    s.layout();
    EXPECT_EQ(close->frame(), Rect(341, 62, 34, 34));
    EXPECT_EQ(layoutItem(*close)->madeConstraints.size(), 4u);

    remakeConstraints(*close, [](ConstraintMaker& make) {
        make.edges().equalToSuperview().inset(EdgeInsets{100, 20, 600, 20});
    });
    s.layout();
    EXPECT_EQ(close->frame(), Rect(20, 100, 350, 144));
    EXPECT_EQ(layoutItem(*close)->madeConstraints.size(), 4u);
    EXPECT_EQ(constraints(*close).size(), 6u) << "its four edges and two of the title";
    title->removeFromSuperview();
    EXPECT_EQ(constraints(*close).size(), 4u) << "leaving the superview drops constraints to outside views";
}

// A header as feature code writes one: subviews and their constraints made in the initialiser.
class Header : public UIView {
public:
    explicit Header(bool inInitialiser) {
        if (inInitialiser) build();
    }
    void build() {
        addSubview(title);
        addSubview(badge);
        makeConstraints(*title, [&](ConstraintMaker& make) {
            make.left().equalToSuperview().offset(16);
            make.centerY().equalToSuperview();
        });
        makeConstraints(*badge, [&](ConstraintMaker& make) {
            make.left().equalTo(anchors(*title).right).offset(8);
            make.centerY().equalTo(*title);
            make.size().equalTo(Size{20, 20});
        });
    }
    std::shared_ptr<Sized> title = std::make_shared<Sized>(Size{120, 22});
    std::shared_ptr<UIView> badge = std::make_shared<UIView>();
};

TEST(ConstraintHelper, ConstraintsMadeInAnInitialiserApplyAsAfterIt) {
    for (bool inInitialiser : {true, false}) {
        SCOPED_TRACE(inInitialiser ? "made in the initialiser" : "made after it");
        ConstrainedScreen s;
        auto header = std::make_shared<Header>(inInitialiser);
        if (!inInitialiser) header->build();
        s.root->addSubview(header);
        // Only the helper places the header: nothing turns its autoresizing mask off by hand.
        makeConstraints(*header, [](ConstraintMaker& make) {
            make.top().equalToSuperview().offset(100);
            make.left().right().equalToSuperview();
            make.height().equalTo(44);
        });
        s.layout();
        EXPECT_FALSE(header->translatesAutoresizingMaskIntoConstraints);
        EXPECT_EQ(header->frame(), Rect(0, 100, 390, 44));
        EXPECT_EQ(header->title->frame(), Rect(16, 11, 120, 22));
        EXPECT_EQ(header->badge->frame(), Rect(144, 12, 20, 20));
        header->removeFromSuperview();
    }
}

TEST(ConstraintHelper, AViewMeasuredWhileItHeldItsFrameTakesTheConstraintsThatPlaceItLater) {
    // As a controller's root: built with constraints inside it, measured while off screen with the
    // frame it was made with, then put into a panel and placed by constraints.
    ConstrainedScreen s;
    auto panel = s.add(Rect{0, 0, 390, 600});
    // The panel holds its frame in the engine already: a handle is placed in it by constraints.
    auto handle = std::make_shared<UIView>();
    panel->addSubview(handle);
    makeConstraints(*handle, [](ConstraintMaker& make) {
        make.top().left().right().equalToSuperview();
        make.height().equalTo(20);
    });
    auto content = std::make_shared<UIView>(Rect{0, 0, 255, 500});
    auto inner = std::make_shared<UIView>();
    content->addSubview(inner);
    makeConstraints(*inner, [](ConstraintMaker& make) { make.edges().equalToSuperview(); });
    s.layout();
    EXPECT_EQ(systemLayoutSizeFitting(*content, {255, 500}), (Size{255, 500}));

    panel->addSubview(content);
    makeConstraints(*content, [](ConstraintMaker& make) {
        make.top().equalToSuperview().offset(10);
        make.left().right().bottom().equalToSuperview();
    });
    s.layout();
    EXPECT_EQ(content->frame(), Rect(0, 10, 390, 590));
    EXPECT_EQ(inner->frame(), Rect(0, 0, 390, 590));
    for (const auto& broken : LayoutEngine::shared().brokenConstraints())
        EXPECT_NE(broken->firstItem(), layoutItem(*content)) << "none of its constraints is left out";
    content->removeFromSuperview();
}

TEST(ConstraintHelper, MisuseIsAClearError) {
    ConstrainedScreen s;
    auto loose = std::make_shared<UIView>();
    EXPECT_THROW(makeConstraints(*loose, [](ConstraintMaker& make) { make.edges().equalToSuperview(); }),
                 platform::Error);
    EXPECT_THROW(makeConstraints(*loose, [](ConstraintMaker& make) { make.width(); }), platform::Error);
    auto view = s.add();
    EXPECT_THROW(anchors(*view).top.equalTo(anchors(*s.root).leading), platform::Error);
    EXPECT_THROW(anchors(*view).width.equalTo(anchors(*s.root).top), platform::Error);
    EXPECT_TRUE(constraints(*view).empty()) << "a failed block activates nothing";
}

TEST(ConstraintLayoutGuides, KeyboardGuideFollowsTheKeyboardAndSafeAreaBelowIt) {
    ConstrainedScreen s;
    auto bar = s.add();
    makeConstraints(*bar, [&](ConstraintMaker& make) {
        make.left().right().equalToSuperview();
        make.height().equalTo(54);
        make.bottom().equalTo(anchors(keyboardLayoutGuide(*s.root)).top);
    });
    s.layout();
    EXPECT_EQ(bar->frame().maxY(), 844 - 34) << "on the safe area while the keyboard is hidden";
    s.surface.setKeyboardHeight(336);
    s.root->setNeedsLayout();
    s.layout();
    EXPECT_EQ(bar->frame().maxY(), 844 - 336);
}

// A top bar whose height follows its own safe area: its button sits below the safe area's top and
// the bar ends under the button. The bar's safe area is known only once the bar is placed, so the
// pass that places the button grows the bar, and the bar's parent has to place it again.
TEST(ConstraintLayoutGuides, AViewSizedByItsOwnSafeAreaGrowsToHoldWhatItPlaces) {
    ConstrainedScreen s;
    auto bar = s.add();
    auto button = std::make_shared<Sized>(Size{34, 34});
    bar->addSubview(button);
    auto below = s.add();
    makeConstraints(*bar, [](ConstraintMaker& make) { make.top().left().right().equalToSuperview(); });
    makeConstraints(*button, [&](ConstraintMaker& make) {
        make.top().equalTo(anchors(safeAreaLayoutGuide(*bar)).top).offset(20);
        make.bottom().equalToSuperview().offset(-5);
        make.left().equalToSuperview().offset(15);
    });
    makeConstraints(*below, [&](ConstraintMaker& make) {
        make.top().equalTo(anchors(*bar).bottom);
        make.left().right().bottom().equalToSuperview();
    });
    s.layout();
    EXPECT_EQ(bar->frame(), Rect(0, 0, 390, 47 + 20 + 34 + 5)) << "the notch's 47, the inset, button, 5";
    EXPECT_EQ(button->frame(), Rect(15, 67, 34, 34)) << "inside the bar";
    EXPECT_EQ(below->frame().minY(), 106) << "what hangs under the bar moves with it";

    // The safe area changing later (a phone without a notch) shrinks it the same way.
    s.surface.setSafeAreaInsets({20, 0, 0, 0});
    s.layout();
    EXPECT_EQ(bar->frame().height(), 20 + 20 + 34 + 5);
    EXPECT_EQ(button->frame().minY(), 40);
}

TEST(ConstraintLayout, SwitchingConstraintSetsInsideAnAnimationAnimatesTheFrames) {
    ConstrainedScreen s;
    auto panel = s.add();
    panel->translatesAutoresizingMaskIntoConstraints = false;  // anchors, unlike the helper, leave it on
    auto r = anchors(*s.root), p = anchors(*panel);
    LayoutConstraint::activate(
        {p.left.equalTo(r.left), p.right.equalTo(r.right), p.height.equalToConstant(200)});
    auto shown = p.bottom.equalTo(r.bottom), hidden = p.top.equalTo(r.bottom);
    hidden->setActive(true);
    s.layout();
    EXPECT_EQ(panel->frame().minY(), 844);
    bool finished = false;
    UIView::animate(
        0.3,
        [&] {
            hidden->setActive(false);
            shown->setActive(true);
            s.root->layoutIfNeeded();
        },
        [&](bool done) { finished = done; });
    EXPECT_EQ(panel->frame().minY(), 644) << "the model lands at once";
    s.clock->advance(0.15);
    double midway = panel->layer().presentation()->frame().minY();
    EXPECT_GT(midway, 644);
    EXPECT_LT(midway, 844);
    s.clock->advance(0.2);
    EXPECT_TRUE(finished);
    LayoutConstraint::deactivate({shown});
}

TEST(SystemLayoutSizeFitting, CellContentMeasuresThroughItsConstraints) {
    ConstrainedScreen s;
    auto content = std::make_shared<UIView>(Rect{0, 0, 390, 10});
    auto text = std::make_shared<Sized>(Size{200, 40});
    content->addSubview(text);
    makeConstraints(*text, [](ConstraintMaker& make) {
        make.edges().equalToSuperview().inset(EdgeInsets{8, 14, 8, 14});
    });
    EXPECT_EQ(systemLayoutSizeFitting(*content, kLayoutFittingCompressedSize), (Size{228, 56}));
    EXPECT_EQ(systemLayoutSizeFitting(*content, {390, 0}, LayoutPriority::required,
                                      LayoutPriority::fittingSizeLevel),
              (Size{390, 56}));
    setContentCompressionResistancePriority(*text, LayoutPriority::fittingSizeLevel - 1, Axis::horizontal);
    EXPECT_EQ(systemLayoutSizeFitting(*content, {100, 0}, LayoutPriority::defaultHigh,
                                      LayoutPriority::fittingSizeLevel),
              (Size{100, 56}));
    EXPECT_EQ(content->frame(), Rect(0, 0, 390, 10)) << "measuring does not resize";
}

}  // namespace
