#include <UI/Kit/UIWindow.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <numbers>

using namespace platform;
using namespace platform::ui;
namespace gfx = platform::gfx;

namespace {

// Records its layout passes and touches.
class Probe : public UIView {
public:
    using UIView::UIView;
    std::vector<std::string>* log = nullptr;
    std::string name;
    int layouts = 0;
    bool handlesTouches = true;

    void layoutSubviews() override {
        UIView::layoutSubviews();
        ++layouts;
        if (log) log->push_back("layout " + name);
        if (onLayout) onLayout();
    }
    std::function<void()> onLayout;
    void touchesBegan(const TouchSet& t, const UIEvent& e) override { record("began", t, e); }
    void touchesMoved(const TouchSet& t, const UIEvent& e) override { record("moved", t, e); }
    void touchesEnded(const TouchSet& t, const UIEvent& e) override { record("ended", t, e); }
    void touchesCancelled(const TouchSet& t, const UIEvent& e) override { record("cancelled", t, e); }

private:
    void record(const char* phase, const TouchSet& t, const UIEvent& e) {
        if (!handlesTouches) {
            std::string p = phase;
            if (p == "began")
                UIView::touchesBegan(t, e);
            else if (p == "moved")
                UIView::touchesMoved(t, e);
            else if (p == "ended")
                UIView::touchesEnded(t, e);
            else
                UIView::touchesCancelled(t, e);
            return;
        }
        if (log) {
            auto loc = t.front()->location(this);
            log->push_back(name + " " + phase + " " + std::to_string(int(loc.x)) + "," +
                           std::to_string(int(loc.y)));
        }
    }
};

std::shared_ptr<Probe> probe(std::string name, gfx::Rect frame, std::vector<std::string>* log = nullptr) {
    auto v = std::make_shared<Probe>(frame);
    v->name = std::move(name);
    v->log = log;
    return v;
}

void runLoop() {
    RunLoop::main()->runUntilIdle();
}

class KitViewTests : public ::testing::Test {
protected:
    ManualClockScope clock;
    Window surface;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(surface);

    void press(gfx::Point p, PointerEvent::Kind kind = PointerEvent::Kind::down, int pointer = 0) {
        window->sendPointer({kind, pointer, p, clock->uptime()});
    }
    std::string hit(gfx::Point p) {
        auto* v = window->hitTest(p, nullptr);
        auto* probe = dynamic_cast<Probe*>(v);
        return probe ? probe->name : v == window.get() ? "window" : "";
    }
};

}  // namespace

TEST_F(KitViewTests, FrameBoundsAndCentreStayConsistentUnderTransforms) {
    auto v = probe("v", {10, 20, 100, 50});
    EXPECT_EQ(v->bounds(), gfx::Rect(0, 0, 100, 50));
    EXPECT_EQ(v->center(), (gfx::Point{60, 45}));

    v->setCenter({200, 200});
    EXPECT_EQ(v->frame(), gfx::Rect(150, 175, 100, 50));

    // A transform leaves bounds and centre alone; the frame becomes the transformed bounding box.
    v->setTransform(gfx::AffineTransform::rotation(std::numbers::pi / 2));
    EXPECT_EQ(v->bounds().size, (gfx::Size{100, 50}));
    EXPECT_EQ(v->center(), (gfx::Point{200, 200}));
    EXPECT_NEAR(v->frame().width(), 50, 1e-9);
    EXPECT_NEAR(v->frame().minX(), 175, 1e-9);
    EXPECT_NEAR(v->frame().minY(), 150, 1e-9);

    // Bounds' origin shifts the subviews: a scrolled container shows its content moved up.
    auto container = probe("container", {0, 0, 100, 100});
    auto child = probe("child", {0, 100, 10, 10});
    container->addSubview(child);
    container->setBounds({0, 60, 100, 100});
    EXPECT_EQ(child->convert(gfx::Point{0, 0}, container.get()), (gfx::Point{0, 100}));
    window->addSubview(container);
    EXPECT_EQ(child->convert(gfx::Point{0, 0}, nullptr), (gfx::Point{0, 40}));
    EXPECT_EQ(child->layer().node()->frameInRoot().minY(), 40);
}

TEST_F(KitViewTests, LayoutRunsOncePerTurnFromTheTopDown) {
    std::vector<std::string> log;
    // Inside the safe area, so that moving the child does not change its safe area.
    auto parent = probe("parent", {0, 100, 200, 200}, &log);
    auto child = probe("child", {0, 0, 50, 50}, &log);
    parent->addSubview(child);
    window->addSubview(parent);
    runLoop();
    log.clear();

    child->setNeedsLayout();
    parent->setNeedsLayout();
    child->setNeedsLayout();
    EXPECT_TRUE(log.empty());  // waits for the turn
    runLoop();
    EXPECT_EQ(log, (std::vector<std::string>{"layout parent", "layout child"}));

    // layoutIfNeeded lays out now, ancestors that wait first; nothing is left for the turn.
    log.clear();
    parent->setNeedsLayout();
    child->setNeedsLayout();
    child->layoutIfNeeded();
    EXPECT_EQ(log, (std::vector<std::string>{"layout parent", "layout child"}));
    runLoop();
    EXPECT_EQ(log.size(), 2u);

    // A size change asks for layout; a move does not.
    log.clear();
    child->setFrame({10, 10, 50, 50});
    runLoop();
    EXPECT_TRUE(log.empty());
    child->setFrame({10, 10, 60, 50});
    runLoop();
    EXPECT_EQ(log, (std::vector<std::string>{"layout child"}));
}

TEST_F(KitViewTests, AutoresizingFollowsTheSuperviewsSize) {
    auto parent = probe("parent", {0, 0, 200, 100});
    auto fill = probe("fill", {10, 10, 180, 80});
    fill->autoresizingMask = UIViewAutoresizing::flexibleWidth | UIViewAutoresizing::flexibleHeight;
    auto pinnedRight = probe("right", {150, 0, 50, 20});
    pinnedRight->autoresizingMask = UIViewAutoresizing::flexibleLeftMargin;
    auto fixed = probe("fixed", {0, 0, 20, 20});
    for (auto& v : {fill, pinnedRight, fixed}) parent->addSubview(v);

    parent->setFrame({0, 0, 300, 150});
    EXPECT_EQ(fill->frame(), gfx::Rect(10, 10, 280, 130));
    EXPECT_EQ(pinnedRight->frame(), gfx::Rect(250, 0, 50, 20));
    EXPECT_EQ(fixed->frame(), gfx::Rect(0, 0, 20, 20));
}

TEST_F(KitViewTests, HitTestingFindsTheFrontmostInteractiveView) {
    auto back = probe("back", {0, 0, 200, 200});
    auto front = probe("front", {50, 50, 100, 100});
    auto outside = probe("outside", {180, 180, 100, 100});  // sticks out of back, which does not clip
    back->addSubview(outside);
    back->addSubview(front);
    window->addSubview(back);

    struct Case {
        gfx::Point point;
        std::function<void()> change;
        std::string expected;
    };
    std::vector<Case> cases = {
        {{60, 60}, [] {}, "front"},
        {{10, 10}, [] {}, "back"},
        {{190, 190}, [] {}, "outside"},
        // Outside its superview's bounds a subview is not found (pointInside of the superview fails).
        {{250, 250}, [] {}, "window"},
        {{60, 60}, [&] { front->setHidden(true); }, "back"},
        {{60, 60}, [&] { front->setAlpha(0); }, "back"},
        {{60, 60}, [&] { front->isUserInteractionEnabled = false; }, "back"},
        // A disabled superview takes its subviews out too.
        {{60, 60}, [&] { back->isUserInteractionEnabled = false; }, "window"},
        // Hit tests follow the transform: scaled down to a tenth about its centre, front leaves (60, 60).
        {{60, 60}, [&] { front->setTransform(gfx::AffineTransform::scale(0.1, 0.1)); }, "back"},
        {{100, 100}, [&] { front->setTransform(gfx::AffineTransform::scale(0.1, 0.1)); }, "front"},
    };
    for (auto& c : cases) {
        for (auto& v : {back, front})
            v->setHidden(false), v->setAlpha(1), v->isUserInteractionEnabled = true, v->setTransform({});
        c.change();
        EXPECT_EQ(hit(c.point), c.expected) << c.point.x << "," << c.point.y;
    }
}

TEST_F(KitViewTests, PointInsideOverrideWidensTheTouchArea) {
    class Padded : public Probe {
    public:
        using Probe::Probe;
        bool pointInside(gfx::Point p, const UIEvent*) const override {
            return bounds().inset(gfx::EdgeInsets::all(-20)).contains(p);
        }
    };
    auto small = std::make_shared<Padded>(gfx::Rect{100, 100, 10, 10});
    small->name = "small";
    window->addSubview(small);
    EXPECT_EQ(hit({90, 90}), "small");
    EXPECT_EQ(hit({70, 70}), "window");
}

TEST_F(KitViewTests, TouchesGoToTheHitViewAndUpTheResponderChain) {
    std::vector<std::string> log;
    auto parent = probe("parent", {0, 100, 200, 200}, &log);
    auto child = probe("child", {10, 10, 50, 50}, &log);
    parent->addSubview(child);
    window->addSubview(parent);
    runLoop();
    log.clear();

    press({20, 120});
    press({100, 300}, PointerEvent::Kind::move);  // the touch stays with the view it began in
    press({100, 300}, PointerEvent::Kind::up);
    EXPECT_EQ(log,
              (std::vector<std::string>{"child began 10,10", "child moved 90,190", "child ended 90,190"}));

    // A view that does not handle touches passes them to its superview.
    log.clear();
    child->handlesTouches = false;
    press({20, 120});
    press({20, 120}, PointerEvent::Kind::cancel);
    EXPECT_EQ(log, (std::vector<std::string>{"parent began 20,20", "parent cancelled 20,20"}));
}

TEST_F(KitViewTests, ExclusiveTouchViewsDoNotShareTouches) {
    std::vector<std::string> log;
    auto a = probe("a", {0, 0, 100, 100}, &log);
    auto b = probe("b", {100, 0, 100, 100}, &log);
    a->isExclusiveTouch = true;
    window->addSubview(a);
    window->addSubview(b);
    runLoop();
    log.clear();

    press({50, 50}, PointerEvent::Kind::down, 1);
    press({150, 50}, PointerEvent::Kind::down, 2);  // held off while a has a touch
    press({50, 50}, PointerEvent::Kind::up, 1);
    press({150, 50}, PointerEvent::Kind::up, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a began 50,50", "a ended 50,50"}));

    log.clear();
    press({150, 50}, PointerEvent::Kind::down, 1);
    press({50, 50}, PointerEvent::Kind::down, 2);  // a takes no touch while another is down
    EXPECT_EQ(log, (std::vector<std::string>{"b began 50,50"}));
}

TEST_F(KitViewTests, DrawsThroughTheNodeTree) {
    auto card = probe("card", {100, 100, 100, 100});
    card->setBackgroundColor(gfx::Color::red());
    card->layer().setCornerRadius(50);
    card->layer().setMaskedCorners(CACornerMask::minXMinY);  // only the top left is rounded
    card->setClipsToBounds(true);
    auto inner = probe("inner", {50, 50, 100, 100});  // clipped to the card's bottom-right quarter
    inner->setBackgroundColor(gfx::Color::blue());
    card->addSubview(inner);
    window->addSubview(card);

    class Drawn : public UIView {
    public:
        explicit Drawn(gfx::Rect f) : UIView(f) { setNeedsDisplay(); }
        void draw(gfx::Painter& painter, gfx::Rect rect) override {
            painter.fill(gfx::Path::rect(rect), gfx::Color::green());
        }
    };
    window->addSubview(std::make_shared<Drawn>(gfx::Rect{0, 300, 20, 20}));
    runLoop();

    auto image = surface.render();
    auto at = [&](double x, double y) { return image.pixel(int(x * 3), int(y * 3)).rgba8(); };
    EXPECT_EQ(at(105, 105), gfx::Color::white().rgba8());  // cut by the rounded corner
    EXPECT_EQ(at(195, 105), gfx::Color::red().rgba8());    // square corner
    EXPECT_EQ(at(190, 190), gfx::Color::blue().rgba8());
    EXPECT_EQ(at(210, 210), gfx::Color::white().rgba8());  // inner clipped
    EXPECT_EQ(at(10, 310), gfx::Color::green().rgba8());
}

TEST_F(KitViewTests, IntrinsicSizeInvalidationReachesTheLayoutEngine) {
    struct Engine : ViewLayoutEngine {
        std::vector<UIView*> invalidated;
        int layouts = 0;
        void intrinsicContentSizeDidChange(UIView& v) override { invalidated.push_back(&v); }
        void layoutSubviews(UIView&) override { ++layouts; }
    };
    auto engine = std::make_shared<Engine>();
    auto parent = probe("parent", {0, 0, 100, 100});
    auto label = probe("label", {0, 0, 10, 10});
    parent->addSubview(label);
    label->setLayoutEngine(engine);
    parent->setLayoutEngine(engine);
    runLoop();
    int before = engine->layouts;

    label->invalidateIntrinsicContentSize();
    EXPECT_EQ(engine->invalidated, std::vector<UIView*>{label.get()});
    EXPECT_TRUE(parent->needsLayout());  // the superview places it again
    runLoop();
    EXPECT_EQ(engine->layouts, before + 1);
}

TEST_F(KitViewTests, ObserversSeeFrameCentreAndSuperviewChanges) {
    auto v = probe("v", {0, 0, 10, 10});
    std::vector<std::string> seen;
    auto o1 = v->observe(UIViewKey::center, [&](UIView& view) {
        seen.push_back("center " + std::to_string(int(view.center().x)));
    });
    auto o2 = v->observe(UIViewKey::superview,
                         [&](UIView& view) { seen.push_back(view.superview() ? "added" : "removed"); });
    v->setCenter({20, 5});
    v->setFrame({20, 0, 10, 10});  // moves the centre again
    window->addSubview(v);
    v->removeFromSuperview();
    EXPECT_EQ(seen, (std::vector<std::string>{"center 20", "center 25", "added", "removed"}));

    o1.invalidate();
    v->setCenter({0, 0});
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(KitViewTests, HierarchyCallbacksAndFirstResponderFollowTheWindow) {
    class Field : public Probe {
    public:
        using Probe::Probe;
        bool canBecomeFirstResponder() const override { return true; }
        void didMoveToWindow() override {
            if (log) log->push_back(name + (window() ? " in window" : " out of window"));
        }
    };
    std::vector<std::string> log;
    auto container = probe("container", {0, 0, 100, 100});
    auto field = std::make_shared<Field>(gfx::Rect{0, 0, 10, 10});
    field->name = "field";
    field->log = &log;
    container->addSubview(field);
    EXPECT_FALSE(field->becomeFirstResponder());  // not in a window

    window->addSubview(container);
    EXPECT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(window->firstResponder(), field.get());

    container->removeFromSuperview();  // leaving the window resigns
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(window->firstResponder(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"field in window", "field out of window"}));
}

TEST_F(KitViewTests, SubviewOrderMatchesDrawingOrder) {
    auto a = probe("a", {0, 0, 10, 10}), b = probe("b", {0, 0, 10, 10}), c = probe("c", {0, 0, 10, 10});
    auto own = CALayer::layer();  // a layer of the view's own stays below its subviews
    window->layer().addSublayer(own);
    window->addSubview(a);
    window->addSubview(b);
    window->addSubview(c);
    window->bringSubviewToFront(*a);
    window->insertSubview(c, *b, false);
    ASSERT_EQ(window->subviews().size(), 3u);
    EXPECT_EQ(window->subviews()[0], c);
    EXPECT_EQ(window->subviews()[1], b);
    EXPECT_EQ(window->subviews()[2], a);
    auto& nodes = window->layer().node()->children();
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0], own->node());
    EXPECT_EQ(nodes[1], c->layer().node());
    EXPECT_EQ(nodes[3], a->layer().node());
    EXPECT_EQ(hit({5, 5}), "a");
}
