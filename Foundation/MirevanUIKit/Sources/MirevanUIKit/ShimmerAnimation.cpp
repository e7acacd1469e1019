#include <MirevanUIKit/ShimmerAnimation.h>

#include <MirevanUIKit/Geometry.h>

#include <UI/Lifecycle.h>
#include <UI/Modifiers.h>
#include <UI/Shapes.h>
#include <UI/Transaction.h>

#include <Runtime/Sleep.h>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;
using Description = ShimmerAnimation::AnimationDescription;

double Description::cycleDuration() const {
    double total = 0;
    for (const auto& c : components) total += c.transitionDuration + c.restDuration;
    return total;
}

Description Description::defaultDescription() {
    return Builder(gfx::Color::white().opacity(0.1))
        .transition(gfx::Color::white().opacity(0.05), 0.7)
        .returnToStart(0.6, 0.667);
}

Description::Builder& Description::Builder::transition(gfx::Color to, double duration) {
    components_.push_back({to, duration, 0});
    return *this;
}

Description::Builder& Description::Builder::rest(double duration) {
    components_.back().restDuration = duration;
    return *this;
}

Description Description::Builder::returnToStart(double duration, double restDuration) {
    components_.push_back({components_.front().color, duration, restDuration});
    return {components_};
}

ShimmerAnimation::ShimmerAnimation(double startDelay, AnimationDescription description)
    : startDelay(startDelay),
      animationDescription(std::move(description)),
      currentColor(animationDescription.components.front().color) {}

namespace {

// Schedules every step of one cycle at once, each delayed by the steps before it.
void runCycle(const ui::State<gfx::Color>& color, const Description& description) {
    double delay = 0;
    for (const auto& step : description.components) {
        ui::withAnimation(smoothEaseInOut(step.transitionDuration).delay(delay),
                          [&] { color.set(step.color); });
        delay += step.transitionDuration + step.restDuration;
    }
}

// One cycle as soon as it is shown, one when the delay has passed, then one every cycle.
platform::Task<void> cycle(ui::State<gfx::Color> color, Description description, double startDelay) {
    runCycle(color, description);
    co_await platform::sleep(startDelay);
    double period = description.cycleDuration();
    while (!platform::isCancelled()) {
        runCycle(color, description);
        if (period <= 0) co_return;
        co_await platform::sleep(period);
    }
}

}  // namespace

ui::AnyView ShimmerAnimation::body() const {
    gfx::Color first = animationDescription.components.front().color;
    return ui::AnyView(ui::Color(currentColor.get())) |
           ui::task([color = currentColor, description = animationDescription, delay = startDelay] {
               return cycle(color, description, delay);
           }) |
           ui::onDisappear([color = currentColor, first] {
               ui::Transaction still;
               still.disablesAnimations = true;
               ui::withTransaction(still, [&] { color.set(first); });
           });
}

}  // namespace mirevan
