#include <UI/Kit/UIGestureRecognizer.h>
#include <UI/Kit/UIWindow.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;
namespace gfx = platform::gfx;
using State = UIGestureRecognizer::State;
using Kind = PointerEvent::Kind;

namespace {

const char* name(State s) {
    static const char* names[] = {"possible", "began", "changed", "ended", "cancelled", "failed"};
    return names[int(s)];
}

// Records every action of its recognizers as "name:state".
struct Log {
    std::vector<std::string> entries;
    template <class R>
    std::shared_ptr<R> make(std::string label) {
        auto r = std::make_shared<R>();
        r->addTarget(
            [this, label](UIGestureRecognizer& g) { entries.push_back(label + ":" + name(g.state())); });
        return r;
    }
};

class TouchProbe : public UIView {
public:
    using UIView::UIView;
    std::vector<std::string> touches;
    void touchesBegan(const TouchSet&, const UIEvent&) override { touches.push_back("began"); }
    void touchesEnded(const TouchSet&, const UIEvent&) override { touches.push_back("ended"); }
    void touchesCancelled(const TouchSet&, const UIEvent&) override { touches.push_back("cancelled"); }
};

class KitGestureTests : public ::testing::Test {
protected:
    ManualClockScope clock;
    Window surface{Window::Configuration{{300, 300}, 1, {}}};
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(surface);
    std::shared_ptr<TouchProbe> outer = std::make_shared<TouchProbe>(gfx::Rect{0, 0, 300, 300});
    std::shared_ptr<TouchProbe> inner = std::make_shared<TouchProbe>(gfx::Rect{50, 50, 100, 100});
    Log log;

    void SetUp() override {
        window->addSubview(outer);
        outer->addSubview(inner);
    }
    void send(Kind kind, gfx::Point p, int pointer = 0) {
        window->sendPointer({kind, pointer, p, clock->uptime()});
    }
    void advance(double seconds) {
        clock->advance(seconds);
        RunLoop::main()->runUntilIdle();
    }
    void tap(gfx::Point p) {
        send(Kind::down, p);
        advance(0.05);
        send(Kind::up, p);
    }
    void drag(gfx::Point from, gfx::Point to, int steps = 10, double duration = 0.2) {
        send(Kind::down, from);
        for (int i = 1; i <= steps; ++i) {
            advance(duration / steps);
            send(Kind::move, from + (to - from) * (double(i) / steps));
        }
        send(Kind::up, to);
    }
};

}  // namespace

TEST_F(KitGestureTests, SingleTapWaitsForTheDoubleTapToFail) {
    auto single = log.make<UITapGestureRecognizer>("single");
    auto dbl = log.make<UITapGestureRecognizer>("double");
    dbl->numberOfTapsRequired = 2;
    single->requireToFail(dbl);
    inner->addGestureRecognizer(single);
    inner->addGestureRecognizer(dbl);

    tap({100, 100});
    advance(0.3);
    EXPECT_TRUE(log.entries.empty());  // the double tap may still come
    advance(0.1);
    EXPECT_EQ(log.entries, std::vector<std::string>{"single:ended"});

    log.entries.clear();
    tap({100, 100});
    advance(0.1);
    tap({102, 101});
    advance(1);
    EXPECT_EQ(log.entries, std::vector<std::string>{"double:ended"});

    // A second tap too far from the first is two single taps' worth of nothing for the double tap.
    log.entries.clear();
    tap({60, 60});
    advance(0.1);
    tap({140, 140});
    advance(1);
    EXPECT_EQ(log.entries, std::vector<std::string>{"single:ended"});
    EXPECT_EQ(single->state(), State::possible);  // reset for the next gesture
}

TEST_F(KitGestureTests, OneRecognizerWinsUnlessTheyMayRunTogether) {
    struct Together : UIGestureRecognizerDelegate {
        bool allow = false;
        bool shouldRecognizeSimultaneously(UIGestureRecognizer&, UIGestureRecognizer&) override {
            return allow;
        }
    } together;
    auto pan = log.make<UIPanGestureRecognizer>("pan");
    auto pinch = log.make<UIPinchGestureRecognizer>("pinch");
    pinch->delegate = &together;
    outer->addGestureRecognizer(pan);
    outer->addGestureRecognizer(pinch);

    // One finger holds still while the other moves away: the fingers spread and their centre moves.
    auto twoFingers = [&] {
        send(Kind::down, {50, 150}, 0);
        send(Kind::down, {150, 150}, 1);
        for (int i = 1; i <= 5; ++i) {
            advance(0.02);
            send(Kind::move, {150.0 + 20 * i, 150}, 1);
        }
        send(Kind::up, {50, 150}, 0);
        send(Kind::up, {250, 150}, 1);
    };
    for (bool allow : {false, true}) {
        together.allow = allow;
        log.entries.clear();
        twoFingers();
        int began = int(std::count(log.entries.begin(), log.entries.end(), "pan:began") +
                        std::count(log.entries.begin(), log.entries.end(), "pinch:began"));
        EXPECT_EQ(began, allow ? 2 : 1) << allow;
    }
    EXPECT_NEAR(pinch->scale, 2, 1e-9);  // 100 apart, then 200
}

TEST_F(KitGestureTests, ARecognisedPanCancelsTheViewsTouchesAndTheTapBelow) {
    auto pan = log.make<UIPanGestureRecognizer>("pan");
    auto tapOnInner = log.make<UITapGestureRecognizer>("tap");
    outer->addGestureRecognizer(pan);
    inner->addGestureRecognizer(tapOnInner);

    gfx::Point translation, velocity;
    pan->addTarget([&](UIGestureRecognizer& g) {
        if (g.state() == State::ended)
            translation = pan->translation(nullptr), velocity = pan->velocity(nullptr);
    });
    drag({100, 100}, {100, 200});
    EXPECT_EQ(log.entries.front(), "pan:began");
    EXPECT_EQ(log.entries.back(), "pan:ended");
    EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), "tap:ended"), 0);
    EXPECT_EQ(inner->touches, (std::vector<std::string>{"began", "cancelled"}));
    EXPECT_NEAR(translation.y, 100, 1e-9);
    EXPECT_NEAR(velocity.y, 500, 1e-6);  // 100 points over 0.2 s

    // A quick tap is the tap's; the pan fails and the view's touch ends normally.
    log.entries.clear();
    inner->touches.clear();
    tap({100, 100});
    EXPECT_EQ(log.entries, std::vector<std::string>{"tap:ended"});
    EXPECT_EQ(inner->touches,
              (std::vector<std::string>{"began", "cancelled"}));  // the tap takes the touch too
    tapOnInner->cancelsTouchesInView = false;
    inner->touches.clear();
    tap({100, 100});
    EXPECT_EQ(inner->touches, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(KitGestureTests, DelegateHooksDecideWhoTakesPart) {
    struct Hooks : UIGestureRecognizerDelegate {
        bool begin = true, receive = true;
        bool gestureRecognizerShouldBegin(UIGestureRecognizer&) override { return begin; }
        bool shouldReceive(UIGestureRecognizer&, const UITouch&) override { return receive; }
    } hooks;
    auto innerTap = log.make<UITapGestureRecognizer>("inner");
    auto outerTap = log.make<UITapGestureRecognizer>("outer");
    innerTap->delegate = &hooks;
    inner->addGestureRecognizer(innerTap);
    outer->addGestureRecognizer(outerTap);

    struct Case {
        bool begin, receive;
        std::vector<std::string> expected;
    };
    for (auto& c : {Case{true, true, {"inner:ended"}}, Case{false, true, {"outer:ended"}},
                    Case{true, false, {"outer:ended"}}}) {
        hooks.begin = c.begin, hooks.receive = c.receive;
        log.entries.clear();
        tap({100, 100});
        advance(1);
        EXPECT_EQ(log.entries, c.expected) << c.begin << c.receive;
    }

    // A view can refuse a recognizer of its own too.
    class Refusing : public TouchProbe {
    public:
        using TouchProbe::TouchProbe;
        bool gestureRecognizerShouldBegin(UIGestureRecognizer&) override { return false; }
    };
    auto refusing = std::make_shared<Refusing>(gfx::Rect{200, 200, 50, 50});
    outer->addSubview(refusing);
    refusing->addGestureRecognizer(log.make<UITapGestureRecognizer>("refused"));
    log.entries.clear();
    tap({210, 210});
    EXPECT_EQ(log.entries, std::vector<std::string>{"outer:ended"});
}

TEST_F(KitGestureTests, LongPressBeginsAfterItsDurationAndFollowsTheFinger) {
    auto press = log.make<UILongPressGestureRecognizer>("press");
    inner->addGestureRecognizer(press);

    send(Kind::down, {100, 100});
    advance(0.49);
    EXPECT_TRUE(log.entries.empty());
    advance(0.02);
    EXPECT_EQ(log.entries, std::vector<std::string>{"press:began"});
    send(Kind::move, {140, 100});  // free to move once begun
    send(Kind::up, {140, 100});
    EXPECT_EQ(log.entries, (std::vector<std::string>{"press:began", "press:changed", "press:ended"}));
    EXPECT_EQ(press->location(inner.get()), (gfx::Point{90, 50}));

    // Moving too far before the time is up, or lifting early, is not a long press.
    log.entries.clear();
    send(Kind::down, {100, 100});
    advance(0.2);
    send(Kind::move, {120, 100});
    advance(1);
    send(Kind::up, {120, 100});
    tap({100, 100});
    advance(1);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(KitGestureTests, PanTranslationIsInTheRequestedViewsCoordinates) {
    auto pan = log.make<UIPanGestureRecognizer>("pan");
    outer->addGestureRecognizer(pan);
    inner->setTransform(gfx::AffineTransform::scale(2, 2));
    std::vector<gfx::Point> seen;
    pan->addTarget([&](UIGestureRecognizer&) {
        seen.push_back(pan->translation(inner.get()));
        pan->setTranslation({}, inner.get());  // consume it: each report is the step since the last
    });
    drag({100, 100}, {160, 100}, 3);
    ASSERT_FALSE(seen.empty());
    double total = 0;
    for (auto p : seen) total += p.x;
    EXPECT_NEAR(total, 30, 1e-9);  // 60 window points are 30 points of the doubled view
}

TEST_F(KitGestureTests, APanWhoseStepsAreConsumedStillEndsWithTheFingersSpeed) {
    auto pan = log.make<UIPanGestureRecognizer>("pan");
    outer->addGestureRecognizer(pan);
    gfx::Point velocity;
    pan->addTarget([&](UIGestureRecognizer& g) {
        if (g.state() == State::ended) velocity = pan->velocity(nullptr);
        pan->setTranslation({}, nullptr);
    });
    drag({100, 100}, {100, 200});
    EXPECT_NEAR(velocity.y, 500, 1e-6);  // 100 points over 0.2 s, as without the resets
}
