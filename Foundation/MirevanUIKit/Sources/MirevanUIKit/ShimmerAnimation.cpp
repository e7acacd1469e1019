#include <MirevanUIKit/ShimmerAnimation.h>

#include <MirevanUIKit/AnimationObservers.h>
#include <MirevanUIKit/Geometry.h>

#include <UI/GeometryReader.h>
#include <UI/Lifecycle.h>
#include <UI/Modifiers.h>
#include <UI/Shapes.h>
#include <UI/Stacks.h>
#include <UI/Transaction.h>
#include <UI/Transition.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/Sleep.h>

#include <algorithm>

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

namespace {

struct ShimmeringMask {
    platform::ui::AnyView content;
    bool isShimmering = false;
    std::vector<double> opacity;
    std::optional<double> intermediateOpacity;
    ui::Animation animation;
    ui::State<double> animationProgress{0};
    ui::State<bool> isIntermediateState{true};

    ui::AnyView band(double width, double height) const {
        std::vector<gfx::Color> stops;
        for (double a : opacity) stops.push_back(gfx::Color::black().opacity(a));
        std::vector<ui::AnyView> parts;
        if (!stops.empty()) parts.push_back(ui::Color(stops.front()));
        parts.push_back(
            ui::LinearGradientView(gfx::LinearGradient{gfx::Gradient::evenly(stops), {0, 0.5}, {1, 0.5}}));
        if (!stops.empty()) parts.push_back(ui::Color(stops.back()));
        return ui::HStack(ui::VerticalAlignment::center, 0, std::move(parts)) | ui::frame(3 * width, height) |
               ui::offset(shimmeringBandOffset(animationProgress.get()) * width, 0);
    }

    std::optional<ui::AnyView> layer() const {
        if (!isShimmering)
            return ui::AnyView(ui::Color::black()) |
                   ui::transition(ui::Transition::opacity().animation(ui::Animation::defaultAnimation()));
        if (isIntermediateState.get() && intermediateOpacity)
            return ui::AnyView(ui::Color(gfx::Color::black().opacity(*intermediateOpacity))) |
                   ui::transition(ui::Transition::asymmetric(
                       ui::Transition::opacity().animation(ui::Animation::easeInOut(0.9)),
                       ui::Transition::opacity().animation(ui::Animation::easeInOut(0.6))));
        return std::nullopt;
    }

    ui::AnyView body() const {
        auto self = *this;
        auto mask = ui::GeometryReader([self](const ui::GeometryProxy& proxy) -> ui::AnyView {
            double w = proxy.size.width, h = proxy.size.height;
            std::vector<ui::AnyView> layers;
            if (auto full = self.layer()) layers.push_back(std::move(*full) | ui::frame(w, h));
            layers.push_back(self.band(w, h));
            return ui::ZStack(ui::Alignment::topLeading(), std::move(layers));
        });
        auto progress = animationProgress;
        auto intermediate = isIntermediateState;
        auto sweep = [progress, animation = animation] {
            ui::withAnimation(animation, [&] { progress.set(1); });
        };
        bool shimmeringNow = isShimmering;
        return content | ui::mask(std::move(mask), ui::Alignment::center()) |
               ui::onAppear([sweep, shimmeringNow] {
                   if (shimmeringNow) sweep();
               }) |
               ui::onChange<bool>(isShimmering,
                                  [sweep](const bool&, const bool& now) {
                                      if (now) sweep();
                                  }) |
               onAnimationProgress<double>(
                   progress.get(),
                   [intermediate](const double& v) { intermediate.set(v > 0.75 || v <= 0); }) |
               onAnimationCompleted<double>(progress.get(),
                                            [progress, sweep, shimmeringNow, target = progress.get()] {
                                                // Only a finished sweep starts the next; arriving back at the
                                                // start is no sweep.
                                                if (target != 1) return;
                                                ui::Transaction still;
                                                still.disablesAnimations = true;
                                                ui::withTransaction(still, [&] { progress.set(0); });
                                                // The next turn, once the band has been drawn back at the
                                                // start: set at once, the two changes would cancel out.
                                                if (shimmeringNow)
                                                    platform::DispatchQueue::main()->async(sweep);
                                            });
    }
};

}  // namespace

double shimmeringBandOffset(double animationProgress) {
    return std::clamp(animationProgress - 1, -1.0, 0.0) * 2;
}

ui::Modifier shimmering(bool isShimmering, std::vector<double> opacity,
                        std::optional<double> intermediateOpacity, ui::Animation animation) {
    return ui::Modifier([=](ui::AnyView content) {
        return ui::AnyView(
            ShimmeringMask{std::move(content), isShimmering, opacity, intermediateOpacity, animation});
    });
}

}  // namespace mirevan
