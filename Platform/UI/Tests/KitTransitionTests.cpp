#include <UI/Kit/CAAnimation.h>
#include <UI/Kit/Controllers/UINavigationController.h>
#include <UI/Kit/UIWindow.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <optional>

using namespace platform;
using namespace platform::ui;
namespace gfx = platform::gfx;

namespace {

using Log = std::vector<std::string>;

class TransitionScreen : public UIViewController {
public:
    TransitionScreen(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    void viewWillAppear(bool) override { log_.push_back(name_ + " willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + " didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + " willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + " didDisappear"); }

private:
    std::string name_;
    Log& log_;
};

// Hands out a percent-driven interaction for the next navigation transition.
class Interactive : public UINavigationController::Delegate {
public:
    explicit Interactive(Log& log) : log_(log) {}
    std::shared_ptr<UIPercentDrivenInteractiveTransition> interaction;
    // A delegate restyles along with the transition, so the coordinator must be there already.
    void willShow(UINavigationController& nav, UIViewController&, bool) override {
        log_.push_back(nav.transitionCoordinator() ? "willShow, coordinated" : "willShow, alone");
    }
    std::shared_ptr<UIViewControllerInteractiveTransitioning> interactionController(
        UINavigationController&, const std::shared_ptr<UIViewControllerAnimatedTransitioning>&) override {
        return interaction;
    }

private:
    Log& log_;
};

struct NavigationFixture {
    ManualClockScope clock;
    Window surface;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(surface);
    Log log;
    std::shared_ptr<TransitionScreen> a = std::make_shared<TransitionScreen>("A", log),
                                      b = std::make_shared<TransitionScreen>("B", log);
    std::shared_ptr<UINavigationController> nav = std::make_shared<UINavigationController>(a);
    std::shared_ptr<Interactive> delegate = std::make_shared<Interactive>(log);
    NavigationFixture() {
        setRootViewController(*window, nav);
        nav->delegate = delegate;
    }
    double drawnMinX(UIViewController& vc) { return vc.view()->layer().presentation()->frame().minX(); }
    Log take() { return std::exchange(log, {}); }
};

}  // namespace

TEST(KitInteractiveTransitions, PercentDrivenPushAndPopFollowUpdatesThenFinishOrPlayBack) {
    struct Case {
        const char* name;
        bool push, finishes;
        Log ends;  // the lifecycle calls once the interaction lets go
    };
    const Case cases[] = {
        {"pop finished", false, true, {"B didDisappear", "A didAppear"}},
        {"pop cancelled", false, false, {"A willDisappear", "A didDisappear", "B willAppear", "B didAppear"}},
        {"push finished", true, true, {"A didDisappear", "B didAppear"}},
        {"push cancelled", true, false, {"B willDisappear", "B didDisappear", "A willAppear", "A didAppear"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavigationFixture f;
        if (!c.push) f.nav->pushViewController(f.b, false);
        f.take();
        auto& moving = *f.b;  // slides out on a pop, in on a push
        f.delegate->interaction = std::make_shared<UIPercentDrivenInteractiveTransition>();
        auto interaction = f.delegate->interaction;
        if (c.push)
            f.nav->pushViewController(f.b, true);
        else
            f.nav->popViewController(true);
        EXPECT_EQ(f.take(), c.push ? (Log{"willShow, coordinated", "A willDisappear", "B willAppear"})
                                   : (Log{"willShow, coordinated", "B willDisappear", "A willAppear"}));

        auto marker = std::make_shared<UIView>();
        f.nav->view()->addSubview(marker);
        std::vector<bool> cancelled;
        auto* coordinator = f.nav->transitionCoordinator();
        ASSERT_NE(coordinator, nullptr);
        coordinator->animateAlongsideTransition([marker](auto&) { marker->setAlpha(0); },
                                                [&](auto& ctx) { cancelled.push_back(ctx.isCancelled()); });

        double width = f.window->bounds().width();
        double start = c.push ? width : 0, end = c.push ? 0 : width;
        EXPECT_NEAR(f.drawnMinX(moving), start, 1e-6) << "held at the start";
        interaction->update(0.5);
        f.clock->advance(1);
        EXPECT_NEAR(f.drawnMinX(moving), (start + end) / 2, 1) << "held where the finger is";
        EXPECT_NEAR(marker->layer().presentation()->opacity(), 0.5, 0.01)
            << "alongside animations follow too";
        EXPECT_TRUE(f.log.empty());

        if (c.finishes)
            interaction->finish();
        else
            interaction->cancel();
        f.clock->advance(0.1);
        double mid = f.drawnMinX(moving);
        EXPECT_TRUE(c.finishes == c.push ? mid < width / 2 : mid > width / 2)
            << "it plays on from where it was, not at once";
        EXPECT_TRUE(f.log.empty());
        f.clock->advance(0.1);  // the remaining half of 0.35 s has passed
        auto ends = f.take();
        // Containment calls interleave; only the appearance calls are checked here.
        std::erase_if(ends, [](auto& e) {
            return e.find("appear") == std::string::npos && e.find("Appear") == std::string::npos;
        });
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(cancelled, std::vector<bool>{!c.finishes});
        bool bOnTop = c.push == c.finishes;
        EXPECT_EQ(f.nav->topViewController(), bOnTop ? f.b.get() : f.a.get());
        auto& shown = bOnTop ? *f.b : *f.a;
        auto& hidden = bOnTop ? *f.a : *f.b;
        EXPECT_EQ(shown.view()->frame(), f.window->bounds());
        EXPECT_EQ(f.drawnMinX(shown), 0);
        EXPECT_EQ(hidden.view()->window(), nullptr);
        EXPECT_DOUBLE_EQ(marker->alpha(), c.finishes ? 0 : 1) << "a cancelled alongside change is put back";
    }
}

TEST(KitLayerTransitions, PushMoveInAndRevealSlideTheLooksCrossFadeOnlyFades) {
    gfx::Color old = gfx::Color::red(), fresh = gfx::Color::blue(), behind = gfx::Color::green();
    struct Case {
        const char* name;
        CATransition::Type type;
        CATransition::Subtype subtype;
        // Window points at half time: what each shows (nullopt: a cross-fade of both).
        std::vector<std::pair<gfx::Point, std::optional<gfx::Color>>> samples;
    };
    // The view spans 50…150 in both directions of a 200-point window.
    std::vector<Case> cases = {
        {"push from the right",
         CATransition::Type::push,
         CATransition::Subtype::fromRight,
         {{{25, 100}, old}, {{125, 100}, fresh}, {{175, 100}, fresh}}},
        {"push from the top",
         CATransition::Type::push,
         CATransition::Subtype::fromTop,
         {{{100, 25}, fresh}, {{100, 125}, old}, {{100, 175}, old}}},
        {"move in from the right",
         CATransition::Type::moveIn,
         CATransition::Subtype::fromRight,
         {{{25, 100}, behind}, {{75, 100}, old}, {{125, 100}, fresh}, {{175, 100}, fresh}}},
        {"reveal from the bottom",
         CATransition::Type::reveal,
         CATransition::Subtype::fromBottom,
         {{{100, 25}, old}, {{100, 75}, old}, {{100, 125}, fresh}, {{100, 175}, behind}}},
        {"fade",
         CATransition::Type::fade,
         CATransition::Subtype::fromRight,
         {{{100, 100}, std::nullopt}, {{175, 100}, behind}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClockScope clock;
        Window surface{Window::Configuration{{200, 200}, 1, {}}};
        auto window = std::make_shared<UIWindow>(surface);
        window->setBackgroundColor(behind);
        auto view = std::make_shared<UIView>(gfx::Rect{50, 50, 100, 100});
        window->addSubview(view);
        view->setBackgroundColor(old);
        auto transition = std::make_shared<CATransition>();
        transition->type = c.type;
        transition->subtype = c.subtype;
        transition->duration = 1;
        view->layer().addAnimation(transition, "transition");
        view->setBackgroundColor(fresh);
        clock->advance(0.5);
        auto image = surface.render();
        for (auto& [point, expected] : c.samples) {
            auto pixel = image.pixel(int(point.x), int(point.y));
            gfx::Color want =
                expected ? *expected
                         : gfx::Color{(old.r + fresh.r) / 2, (old.g + fresh.g) / 2, (old.b + fresh.b) / 2, 1};
            EXPECT_NEAR(pixel.r, want.r, 0.02) << point.x << "," << point.y;
            EXPECT_NEAR(pixel.g, want.g, 0.02) << point.x << "," << point.y;
            EXPECT_NEAR(pixel.b, want.b, 0.02) << point.x << "," << point.y;
        }
        clock->advance(0.5);
        RunLoop::main()->runUntilIdle();
        auto after = surface.render();
        EXPECT_EQ(after.pixel(100, 100).rgba8(), fresh.rgba8());
        EXPECT_EQ(after.pixel(25, 100).rgba8(), behind.rgba8()) << "nothing of the old look stays";
    }
}
