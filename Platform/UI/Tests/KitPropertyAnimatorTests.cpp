#include <UI/Kit/UIViewPropertyAnimator.h>
#include <UI/Kit/UIWindow.h>

#include <Runtime/Diagnostics.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;
namespace gfx = platform::gfx;

namespace {

using Position = UIViewPropertyAnimator::Position;
using AnimatorState = UIViewPropertyAnimator::State;

// A view fading from 1 to 0 over one second on a linear curve, so the drawn alpha reads as
// 1 − the fraction done.
class KitPropertyAnimatorTests : public ::testing::Test {
protected:
    ManualClockScope clock;
    Window surface{Window::Configuration{{200, 200}, 1, {}}};
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(surface);
    std::shared_ptr<UIView> view = std::make_shared<UIView>(gfx::Rect{0, 0, 100, 100});
    std::shared_ptr<UIViewPropertyAnimator> animator =
        std::make_shared<UIViewPropertyAnimator>(1, CAMediaTimingFunction::linear());
    std::vector<Position> ends;

    void SetUp() override {
        window->addSubview(view);
        animator->addAnimations([v = view] { v->setAlpha(0); });
        animator->addCompletion([this](Position p) { ends.push_back(p); });
    }
    void advance(double seconds) {
        clock->advance(seconds);
        RunLoop::main()->runUntilIdle();
    }
    double drawn() { return view->layer().presentation()->opacity(); }
};

}  // namespace

TEST_F(KitPropertyAnimatorTests, ScrubbingHoldsTheFractionUntilContinued) {
    // Setting the fraction of an animator that never started starts it paused there (a partial effect).
    animator->setFractionComplete(0.3);
    EXPECT_EQ(animator->state(), AnimatorState::active);
    EXPECT_FALSE(animator->isRunning());
    EXPECT_NEAR(drawn(), 0.7, 1e-9);
    advance(5);
    EXPECT_NEAR(drawn(), 0.7, 1e-9) << "paused: the clock does not move it";
    EXPECT_NEAR(animator->fractionComplete(), 0.3, 1e-9);
    EXPECT_TRUE(ends.empty());
    animator->setFractionComplete(0.8);
    EXPECT_NEAR(drawn(), 0.2, 1e-9);

    animator->startAnimation();
    EXPECT_TRUE(animator->isRunning());
    advance(0.1);
    EXPECT_NEAR(drawn(), 0.1, 1e-9) << "it runs on from the fraction";
    advance(0.1);
    EXPECT_EQ(ends, std::vector<Position>{Position::end});
    EXPECT_EQ(animator->state(), AnimatorState::inactive);
    EXPECT_DOUBLE_EQ(view->alpha(), 0);
    EXPECT_TRUE(view->layer().animationKeys().empty());
}

TEST_F(KitPropertyAnimatorTests, ReversedItPlaysBackAndEndsAtTheStart) {
    animator->startAnimation();
    advance(0.4);
    animator->setReversed(true);
    advance(0.2);
    EXPECT_NEAR(drawn(), 0.8, 1e-9);
    advance(0.2);
    EXPECT_EQ(ends, std::vector<Position>{Position::start});
    EXPECT_DOUBLE_EQ(view->alpha(), 1) << "the view is back at its start value";
    EXPECT_DOUBLE_EQ(drawn(), 1);
}

TEST_F(KitPropertyAnimatorTests, ContinuingTakesTheShareOfTimeLeftTimesTheFactorAlongANewPace) {
    animator->startAnimation();
    advance(0.5);
    animator->pauseAnimation();
    advance(1);
    EXPECT_NEAR(drawn(), 0.5, 1e-9);
    animator->continueAnimation(CAMediaTimingFunction::easeIn(), 0.5);
    advance(0.125);
    // Half of the quarter second that is left, on an ease-in: less than half of the rest is done.
    EXPECT_GT(drawn(), 0.25 + 0.05);
    advance(0.125);
    EXPECT_EQ(ends, std::vector<Position>{Position::end});
}

TEST_F(KitPropertyAnimatorTests, StoppingKeepsWhatIsDrawnAndFinishingChoosesTheEnd) {
    struct Case {
        bool withoutFinishing;
        std::optional<Position> finishAt;
        double alpha;
        std::vector<Position> ends;
    };
    for (auto c :
         {Case{true, std::nullopt, 0.75, {}}, Case{false, Position::current, 0.75, {Position::current}},
          Case{false, Position::end, 0, {Position::end}},
          Case{false, Position::start, 1, {Position::start}}}) {
        SCOPED_TRACE(testing::Message() << c.withoutFinishing << " " << (c.finishAt ? int(*c.finishAt) : -1));
        view->setAlpha(1);
        ends.clear();
        animator = std::make_shared<UIViewPropertyAnimator>(1, CAMediaTimingFunction::linear());
        animator->addAnimations([v = view] { v->setAlpha(0); });
        animator->addCompletion([this](Position p) { ends.push_back(p); });
        animator->startAnimation();
        advance(0.25);
        animator->stopAnimation(c.withoutFinishing);
        EXPECT_NEAR(view->alpha(), 0.75, 1e-9) << "the model takes what is drawn";
        EXPECT_NEAR(drawn(), 0.75, 1e-9);
        EXPECT_TRUE(view->layer().animationKeys().empty());
        EXPECT_EQ(animator->state(), c.withoutFinishing ? AnimatorState::inactive : AnimatorState::stopped);
        advance(1);
        EXPECT_TRUE(ends.empty());
        if (c.finishAt) animator->finishAnimation(*c.finishAt);
        EXPECT_NEAR(view->alpha(), c.alpha, 1e-9);
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(animator->state(), AnimatorState::inactive);
    }
}

TEST_F(KitPropertyAnimatorTests, MisuseIsRefusedWithADiagnosticWithoutChangingIt) {
    std::vector<std::string> warnings;
    setDiagnosticSink([&](DiagnosticLevel, std::string_view m) { warnings.emplace_back(m); });
    animator->finishAnimation(Position::end);  // not stopped
    EXPECT_EQ(animator->state(), AnimatorState::inactive);
    EXPECT_TRUE(ends.empty());
    animator->startAnimation();
    animator->stopAnimation(false);
    animator->startAnimation();  // a stopped animator must be finished first
    EXPECT_EQ(animator->state(), AnimatorState::stopped);
    setDiagnosticSink({});
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"Only a stopped property animator can be finished",
                                        "A stopped property animator cannot start again; finish it first"}));
    animator->finishAnimation(Position::end);
    EXPECT_EQ(ends, std::vector<Position>{Position::end});
}

TEST_F(KitPropertyAnimatorTests, AnimationsAddedWhileRunningTakeTheTimeLeft) {
    auto other = std::make_shared<UIView>(gfx::Rect{0, 0, 10, 10});
    window->addSubview(other);
    animator->startAnimation();
    advance(0.5);
    animator->addAnimations([&] { other->setCenter({105, 5}); });
    advance(0.25);
    EXPECT_NEAR(other->layer().presentation()->position().x, 55, 1e-6);
    advance(0.25);
    EXPECT_EQ(ends, std::vector<Position>{Position::end});
    EXPECT_DOUBLE_EQ(other->layer().presentation()->position().x, 105);
}

TEST_F(KitPropertyAnimatorTests, ARunningAnimatorOutlivesItsOwnerUntilItEndsAPausedOneDoesNot) {
    animator->startAnimation(0.1);
    std::weak_ptr<UIViewPropertyAnimator> running = animator;
    animator.reset();
    advance(0.6);
    EXPECT_NEAR(drawn(), 0.5, 1e-9);
    advance(0.5);
    EXPECT_EQ(ends, std::vector<Position>{Position::end}) << "its completions run though nobody holds it";
    EXPECT_TRUE(running.expired());

    view->setAlpha(1);
    auto paused = std::make_shared<UIViewPropertyAnimator>(1, CAMediaTimingFunction::linear());
    paused->addAnimations([v = view] { v->setAlpha(0); });
    paused->setFractionComplete(0.4);
    std::weak_ptr<UIViewPropertyAnimator> held = paused;
    paused.reset();
    EXPECT_TRUE(held.expired());
    EXPECT_NEAR(view->alpha(), 0.6, 1e-9) << "the view keeps what was drawn";
    EXPECT_TRUE(view->layer().animationKeys().empty());
}
