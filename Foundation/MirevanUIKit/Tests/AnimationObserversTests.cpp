#include "KitFixture.h"

#include <MirevanUIKit/AnimationObservers.h>

#include <Reactive/ObservableObject.h>
#include <Reactive/Published.h>

namespace mirevan {
namespace {

using namespace testing;

struct ObservedFlag : platform::ObservableObject {
    platform::Published<bool> on{this, false};
    std::vector<double> progress;
    int completions = 0;
};

struct FlagObservingView {
    ui::ObservedObject<ObservedFlag> model;
    ui::AnyView body() const {
        auto m = model.get();
        double value = m->on.value() ? 1.0 : 0.0;
        return ui::Color::gray() | ui::frame(10, 10) |
               onAnimationCompletedForFlag(m->on.value(), [m] { ++m->completions; }) |
               onAnimationProgress<double>(value, [m](const double& v) { m->progress.push_back(v); });
    }
};

class AnimationObserversTest : public KitFixture {
protected:
    std::shared_ptr<ObservedFlag> model = std::make_shared<ObservedFlag>();
    void SetUp() override { host(FlagObservingView{model}); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            driver().advance(1.0 / 60);
            window().render();
        }
    }
};

TEST_F(AnimationObserversTest, TheCompletionRunsOnceTheAnimationArrivesExactlyAtItsTarget) {
    EXPECT_EQ(model->completions, 0) << "showing the first value is no change";
    ui::withAnimation(ui::Animation::linear(0.5), [&] { model->on = true; });
    driver().settle();
    frames(10);
    EXPECT_EQ(model->completions, 0) << "under way";
    ASSERT_FALSE(model->progress.empty());
    EXPECT_LT(model->progress.back(), 1);
    frames(30);
    EXPECT_EQ(model->completions, 1);
    ASSERT_FALSE(model->progress.empty());
    EXPECT_EQ(model->progress.back(), 1.0) << "the last frame is exactly the target";
    for (std::size_t i = 1; i < model->progress.size(); ++i)
        EXPECT_LT(model->progress[i - 1], model->progress[i]) << "every value in order";

    frames(10);
    EXPECT_EQ(model->completions, 1) << "redrawing at rest reports nothing";
}

TEST_F(AnimationObserversTest, AChangeWithoutAnimationCompletesOnTheNextTurnNotInsideTheDrawing) {
    model->on = true;
    // The update and its drawing run now; the completion only on a later turn of the main queue.
    std::optional<int> seenAtOnce;
    platform::DispatchQueue::main()->async([&] { seenAtOnce = model->completions; });
    driver().settle();
    ASSERT_TRUE(seenAtOnce);
    EXPECT_EQ(*seenAtOnce, 0);
    EXPECT_EQ(model->completions, 1);
    EXPECT_EQ(model->progress, (std::vector<double>{1.0}));
}

}  // namespace
}  // namespace mirevan
